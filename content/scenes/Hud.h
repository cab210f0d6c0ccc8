#pragma once

namespace bh {
class World;
}
class UI_Manager;

namespace content {

/// Builds the main screen's HUD: the coin, level, damage and stage board on the top left, the
/// sound, shop, victory and no-ads buttons and the two level upgrades on the top right, clear of
/// the archer, the monsters' lane and the ad banner. Needs the record loaded before it is enabled.
UI_Manager& build_hud(bh::World& world);

}  // namespace content
