/*
 * Builds a game world without a window of its own, for benchmarks to step or draw, and fills it
 * with a repeatable battle. The constructor redirects saves, installs the services and loads the
 * scene last; crowd() then spawns through the GameManager instance, so it needs a world whose
 * scene is loaded. Placement draws from the world's random source, so adding or reordering a draw
 * shifts the ones after it.
 */
#include "bench/BattleWorld.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/AdsOption.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "content/templates/Templates.h"
#include "game/battle/GameManager.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "platform/ads/AdSettings.h"
#include "platform/audio/AudioService.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UiSystem.h"

namespace bench {

GameWorld::GameWorld(uint64_t seed, std::shared_ptr<bh::Renderer> renderer) {
    // The process id keeps benchmarks running side by side apart; worlds within one process share
    // this folder and the save override, so keep one alive at a time.
    dir = std::filesystem::temp_directory_path() / ("bowhold-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    bh::storage::set_data_dir_override(dir.string());
    world.seed(seed);
    bh::install_audio(world, bh::AudioMode::Silent);
    bh::install_physics(world);
    bh::install_input(world);
    bh::AdSettings ads = bh::AdSettings::fill();
    ads.load_delay = 0;
    app::install_ads(world, ads, true);
    // The UI's drawing goes on the renderer, so the renderer comes first.
    if (renderer) bh::Renderer::install(world, std::move(renderer));
    bh::UiSystem::install(world);
    content::register_scenes(world);
    world.load_scene_now("GameScene");
}

GameWorld::~GameWorld() {
    bh::storage::set_data_dir_override("");
    // With an error code, remove_all reports a failed delete through ec instead of throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

Crowd crowd_of(int64_t monsters) {
    int m = static_cast<int>(monsters);
    // Multiplying before dividing keeps the integer fraction: 300 gives 200 arrows and 100 coins,
    // while 100 gives 66 and 33, rounded down.
    return {m, m * 2 / 3, m / 3};
}

void crowd(bh::World& world, Crowd size) {
    GameManager& gm = *GameManager::instance;
    bh::RandomSource& r = world.random();
    // Up to 300 monsters the right edge stays at -4 + 14 = 10; 600 double the width to 28 and put
    // it at 24.
    const float right = -4 + 14 * std::max(1.0f, static_cast<float>(size.monsters) / 300);
    for (int i = 0; i < size.monsters; ++i) {
        Monster_Controller* c = gm.SpawnEnemy(i % content::kMonsterKinds);
        c->transform().set_position({r.range_float(-4, right), r.range_float(0, 3.1f), 0});
        c->monsterPrefab->totalhp = 1e12;
        c->monsterPrefab->set_Hp(1e12);
    }
    for (int i = 0; i < size.arrows; ++i) {
        // Cycles through the first six prefabs, so the list must hold at least six.
        const bh::Template& t = gm.Arrow_PREFAB_LIST[static_cast<size_t>(i % 6)];
        auto& a = world.instantiate(t, {r.range_float(-8, right), r.range_float(8, 10), 0}, 60);
        a.set_layer(content::layer::Arrow);
        a.get_component<bh::Rigidbody2D>()->set_velocity({r.range_float(-3, 3), r.range_float(5, 8)});
    }
    for (int i = 0; i < size.coins; ++i) {
        auto& c = world.instantiate(gm.RealCoinPrefab, {r.range_float(-4, right), r.range_float(1, 4), 0}, 0);
        c.get_component<bh::Rigidbody2D>()->add_force({r.range_float(-50, 150), r.range_float(400, 500)});
    }
}

}  // namespace bench
