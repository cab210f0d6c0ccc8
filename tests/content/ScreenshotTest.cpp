// Renders the main screen at its three moments, and a battle under the pause veil, so the layout
// can be looked at:
//   bowhold_tests --gtest_also_run_disabled_tests --gtest_filter='GameSceneLook.*'
// writes tap.png, battle.png, result.png and paused.png into $BOWHOLD_SHOTS (default: the temp
// folder).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Autoplay.h"
#include "app/PauseVeil.h"
#include "app/PlatformOverlay.h"
#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "tests/content/GameSceneHarness.h"

namespace {

std::filesystem::path shots_folder() {
    const char* env = std::getenv("BOWHOLD_SHOTS");
    return env ? env : std::filesystem::temp_directory_path().string();
}

TEST(GameSceneLook, DISABLED_TapBattleResult) {
    const std::filesystem::path dir = shots_folder();
    content_tests::GameSceneHarness h(3, true);
    ASSERT_TRUE(h.renderer);
    app::install_autoplay(h.world);
    ASSERT_TRUE(h.load());
    if (const char* stage = std::getenv("BOWHOLD_SHOT_STAGE")) {
        // A later stage shows more kinds of monsters; give the archer a fitting strength.
        UserDataClass& rec = *Savedatamanager::instance->Userdata;
        rec.Set_stageNum(std::atoi(stage));
        rec.Set_STRlV(std::atoi(stage) * 20 + 20);
        GameManager::instance->to_TAPTOSTART();
    }
    for (int i = 0; i < 20; ++i) h.world.step();
    EXPECT_TRUE(h.shoot((dir / "tap.png").string()));
    ASSERT_TRUE(h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::INGAME; }, 500));
    int frames = std::getenv("BOWHOLD_SHOT_FRAME") ? std::atoi(std::getenv("BOWHOLD_SHOT_FRAME")) : 330;
    for (int i = 0; i < frames; ++i) h.world.step();
    EXPECT_TRUE(h.shoot((dir / "battle.png").string()));
    ASSERT_TRUE(h.run_until([] { return GameManager::instance->Scenestate != SCENE_STATE::INGAME; }, 3000));
    for (int i = 0; i < 10; ++i) h.world.step();
    EXPECT_TRUE(h.shoot((dir / "result.png").string()));
}

TEST(GameSceneLook, DISABLED_PausedBattle) {
    content_tests::GameSceneHarness h(3, true);
    ASSERT_TRUE(h.renderer);
    app::install_autoplay(h.world);
    ASSERT_TRUE(h.load());
    ASSERT_TRUE(h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::INGAME; }, 500));
    for (int i = 0; i < 200; ++i) h.world.step();
    h.world.set_paused(true);
    h.world.step();
    EXPECT_TRUE(h.shoot((shots_folder() / "paused.png").string()));
}

}  // namespace
