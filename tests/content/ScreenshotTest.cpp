// Renders the main screen at its three moments so the layout can be looked at:
//   bowhold_tests --gtest_also_run_disabled_tests --gtest_filter='GameSceneLook.*'
// writes tap.png, battle.png and result.png into $BOWHOLD_SHOTS (default: the temp folder).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Autoplay.h"
#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "tests/content/GameSceneHarness.h"

namespace {

TEST(GameSceneLook, DISABLED_TapBattleResult) {
    const char* env = std::getenv("BOWHOLD_SHOTS");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path().string();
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

}  // namespace
