/*
 * Fills a world's scene registry, pairing each scene name with its definition or build function.
 * The names are the keys by which scenes are found, so kFirstScene has to match one of them.
 */
#include "content/Content.h"

#include "content/GameScene.h"
#include "content/scenes/ModeScreens.h"
#include "platform/core/World.h"

namespace content {

bh::SceneDef character_shop_screen();
void build_demo_scene(bh::World& world);
void build_sandbox_scene(bh::World& world);

void register_scenes(bh::World& world) {
    world.scenes().add("GameScene", game_screen());
    world.scenes().add("CharacterShopScene", character_shop_screen());
    world.scenes().add("DemoScene", build_demo_scene);
    world.scenes().add("SandboxScene", build_sandbox_scene);
    world.scenes().add("ModeListScene", mode_list_screen());
    world.scenes().add("BasketballScene", basketball_screen());
    world.scenes().add("BowDuelScene", bow_duel_screen());
    world.scenes().add("FlightScene", flight_screen());
}

// Runs the real registration on a temporary world, so the list cannot drift from register_scenes.
std::vector<std::string> scene_names() {
    bh::World screens;
    register_scenes(screens);
    return screens.scenes().names();
}

}  // namespace content
