#pragma once
#include <string>
#include <vector>

namespace bh {
class World;
}

namespace content {

/// Registers every scene builder of the game with the world.
void register_scenes(bh::World& world);
/// The names of the scenes register_scenes adds, for help texts and argument checks.
std::vector<std::string> scene_names();

/// The scene the game starts in when none is named.
inline constexpr const char* kFirstScene = "GameScene";

}  // namespace content
