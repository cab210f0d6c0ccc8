#pragma once

namespace bh {
class World;
}

namespace content {

/// Registers every scene builder of the game with the world.
void register_scenes(bh::World& world);

/// The scene the game starts in when none is named.
inline constexpr const char* kFirstScene = "GameScene";

}  // namespace content
