#pragma once
#include "platform/core/Ref.h"

namespace bh {
class Button;
class Text;
class World;
}  // namespace bh
class GameManager;
class UI_Manager;

namespace content {

/// A level upgrade of the HUD: its button and the price it shows.
struct UpgradeButton {
    bh::Ref<bh::Button> button{};
    bh::Ref<bh::Text> price{};
};

/// What build_hud made that others reach: the manager and the buttons a player presses.
struct HudHandles {
    bh::Ref<UI_Manager> manager{};
    bh::Ref<bh::Button> victory{}, shop{}, effect_sound{}, music{};
    /// The victory button asks first; this answers yes.
    bh::Ref<bh::Button> victory_yes{};
    /// Added by add_ad_button once the game manager is built.
    bh::Ref<bh::Button> ad_look{};
    UpgradeButton column_up{}, str_up{};
};

/// Builds the main screen's HUD: the coin, level, damage and stage board on the top left, the
/// sound, shop and stage-skip buttons and the two level upgrades on the top right, clear of
/// the archer, the monsters' lane and the ad banner. Needs the record loaded before it is enabled.
HudHandles build_hud(bh::World& world);
/// Adds the ad button to the HUD's top-right row, left of the sound switches: it shows an
/// interstitial through the game manager.
void add_ad_button(HudHandles& hud, GameManager& manager);

}  // namespace content
