#pragma once

namespace bh {
class World;
class GameObject;
}  // namespace bh

namespace content {

/// Adds the scene object that carries the coin-pack seller (InAppManager). The bow shop's builder
/// calls it; a manager already alive makes the new one remove itself.
bh::GameObject& create_inapp_manager(bh::World& world);

}  // namespace content
