#include <gtest/gtest.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/Layers.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/common/CameraManager.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/monetisation/AdManager.h"
#include "game/screens/AudioManager.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

const std::string kStage0Script = std::string(BOWHOLD_TEST_DATA_DIR) + "/content/stage0_win.input";

TEST(GameScene, StartsInTapToStartWithEveryManagerRegisteredFirst) {
    GameSceneHarness h;
    ASSERT_TRUE(h.load());
    // Enabling the game manager entered tap-to-start inside the load: everything it reaches
    // through `instance` was registered before it, and the record was loaded before the audio
    // manager subscribed (the music follows the record's switch).
    ASSERT_TRUE(ERDTable_Manager::instance);
    EXPECT_FALSE(ERDTable_Manager::instance->stageTable->param.empty());
    ASSERT_TRUE(Savedatamanager::instance);
    ASSERT_TRUE(Savedatamanager::instance->Userdata);
    // A new save folder holds no record, so the entries found here were put in during the load.
    EXPECT_FALSE(Savedatamanager::instance->Userdata->UserStageList.empty());  // repaired against the tables
    ASSERT_TRUE(AudioManager::instance);
    ASSERT_TRUE(AudioManager::instance->bgm_source);
    EXPECT_TRUE(AudioManager::instance->bgm_source->is_playing());
    EXPECT_TRUE(UIs::instance);
    EXPECT_TRUE(Usercharacter_Controller::instance);
    EXPECT_TRUE(CameraManager::instance);
    EXPECT_TRUE(AdManager::instance);
    ASSERT_TRUE(GameManager::instance);
    GameManager& gm = *GameManager::instance;
    EXPECT_EQ(gm.Scenestate, SCENE_STATE::TAPTOSTART);
    ASSERT_TRUE(gm.currentMyCharacter);
    EXPECT_EQ(gm.currentMyCharacter->tag(), "Player");
    // This test steps no frame, so x is compared almost exactly, unlike the check after 100 frames
    // in the next test, which leaves 0.6 of room in y.
    EXPECT_NEAR(gm.currentMyCharacter->transform().position().x, content::kArcherStart.x, 1e-4f);
    ASSERT_TRUE(gm.currentBowchar && gm.currentBowchar->bowspriteren);
    // The bow is recognised by part of its sprite's path; with no saved record the game starts
    // with bow 0.
    EXPECT_NE(gm.currentBowchar->bowspriteren->sprite->path.find("bow_0"), std::string::npos);
    EXPECT_TRUE(gm.UI_TAPTOSTART->active_self());
    EXPECT_FALSE(gm.victoryscript->game_object().active_self());
    EXPECT_FALSE(Usercharacter_Controller::instance->isActivated);
    // The survivors of scene loads went to the persistent scene.
    for (auto* o : {&Savedatamanager::instance->game_object(), &AudioManager::instance->game_object(),
                    &UIs::instance->game_object()})
        EXPECT_EQ(&o->scene(), &h.world.persistent_scene()) << o->name();
}

TEST(GameScene, SpawnAreaIsJustOffTheRightEdgeAndArrowsTouchOnlyMonstersAndGround) {
    GameSceneHarness h;
    ASSERT_TRUE(h.load());
    bh::Camera* cam = bh::Camera::main(h.world);
    ASSERT_TRUE(cam);
    // The two checks bracket the right edge: world x 11 lands beyond pixel 1280 and x 10 before
    // it, so a spawn at 11 is hidden but close. Changing the camera's size or position can break
    // either side.
    EXPECT_GT(cam->world_to_screen({11, 0, 0}).x, 1280);
    EXPECT_LT(cam->world_to_screen({10, 0, 0}).x, 1280);
    for (float y : {0.0f, 3.1f}) {
        float sy = cam->world_to_screen({0, y, 0}).y;
        EXPECT_GT(sy, 0);
        EXPECT_LT(sy, 720);
    }
    auto* physics = h.world.service<bh::PhysicsWorld>();
    namespace L = content::layer;
    EXPECT_TRUE(physics->layers_collide(L::Arrow, L::Monster));
    EXPECT_TRUE(physics->layers_collide(L::Arrow, L::Ground));
    // Arrow is in its own list, so two arrows in flight pass through each other. The layer number
    // is printed on failure, because the loop would otherwise not tell which pair collided.
    for (int other : {L::Default, L::Arrow, L::Coin, L::MonsterFoot, L::Player, L::Column, L::Effect})
        EXPECT_FALSE(physics->layers_collide(L::Arrow, other)) << other;
    // The archer stands on the column rather than falling through it.
    for (int i = 0; i < 100; ++i) h.world.step();
    // At 50 frames a second the 100 steps are 2 seconds, which ends before the archer's first hop
    // at 2.5 seconds, so it is measured at rest.
    EXPECT_NEAR(GameManager::instance->currentMyCharacter->transform().position().y, content::kArcherStart.y,
                0.6f);
}

TEST(GameScene, PublishedHandlesFollowTheScreenAndTheUiThatSurvives) {
    GameSceneHarness h;
    ASSERT_TRUE(h.load());
    // This pointer is read again after the shop has replaced the scene, where its handles must
    // have become empty rather than dangle.
    const auto* screen = content::published<content::GameSceneHandles>(h.world);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->ui.panel.get(), GameManager::instance->victoryscript.get());
    EXPECT_EQ(screen->ui.panel->rewardcointext->transform().parent()->parent(),
              &screen->ui.reward->transform())
        << "the reward's amount is the label on its face";
    const auto* persistent = content::published<content::PersistentUiHandles>(h.world);
    ASSERT_TRUE(persistent && persistent->gift_ok);
    // Kept only to compare addresses later: the same address after the scene change shows that the
    // first window survived and was not swapped for the shop's copy.
    const giftWindowScript* gift = persistent->gift.get();
    EXPECT_EQ(gift->transform().parent(), &UIs::instance->transform());

    // The shop builds the persistent UI again; that copy removes itself and must not take the
    // handles with it, while the main screen's own handles go with the main screen.
    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    // One frame passes so the second copy's removal is over before the handles are checked.
    h.world.step();
    EXPECT_FALSE(screen->ui.panel);
    EXPECT_FALSE(screen->hud.manager);
    persistent = content::published<content::PersistentUiHandles>(h.world);
    ASSERT_TRUE(persistent && persistent->gift_ok) << "the surviving gift window keeps its OK";
    EXPECT_EQ(persistent->gift.get(), gift);

    ASSERT_TRUE(h.world.load_scene_now("GameScene"));
    screen = content::published<content::GameSceneHandles>(h.world);
    ASSERT_TRUE(screen && screen->hud.manager && screen->ui.to_start);
    // The reloaded scene has a new game manager, so this also catches a handle still left on the
    // earlier panel.
    EXPECT_EQ(screen->ui.panel.get(), GameManager::instance->victoryscript.get());
}

TEST(GameScene, EachScreenStartsFromItsOwnCollisionMatrix) {
    GameSceneHarness h;
    // Taken before the first load and used across three of them, since the physics service belongs
    // to the world and not to a scene.
    auto* physics = h.world.service<bh::PhysicsWorld>();
    namespace L = content::layer;
    ASSERT_TRUE(h.load());
    EXPECT_FALSE(physics->layers_collide(L::Effect, L::Effect));
    // The shop sets none of its own: every pair collides there, whatever the main screen left.
    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    EXPECT_TRUE(physics->layers_collide(L::Effect, L::Effect));
    EXPECT_TRUE(physics->layers_collide(L::Arrow, L::Coin));
    // Going back shows that the main screen applies its matrix on each load, not just the first
    // time.
    ASSERT_TRUE(h.load());
    EXPECT_FALSE(physics->layers_collide(L::Arrow, L::Coin));
}

// The script is the bot's first won battle, as `bowhold record-first-win` writes it; write it again
// with that after changing the layout, the templates or stage 0.
TEST(GameScene, AScriptedInputFileWinsStageZero) {
    auto events = bh::load_input_script(kStage0Script);
    ASSERT_TRUE(events) << events.error;
    // The seed has to match the recording test's. The file holds only presses, so with other
    // random draws they could miss the monsters.
    GameSceneHarness h(7);
    // The source goes in before the load, at the same point where the recording starts, so that
    // the events fall on the frames they were recorded for.
    auto& source =
        h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.load());
    // The limit of 2000 frames is 40 seconds of play; a script that no longer wins fails here
    // instead of looping forever.
    ASSERT_TRUE(
        h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::GAMEVICTORY; }, 2000));
    EXPECT_EQ(Savedatamanager::instance->Userdata->Get_stageNum(), 1);
    // Equal counts would also hold at 0 and 0, so the next check pins the total to stage 0's three
    // monsters.
    EXPECT_EQ(GameManager::instance->deadenemyCount, GameManager::instance->totalEnemyCount);
    EXPECT_EQ(GameManager::instance->totalEnemyCount, 3);
    (void)source;
}

}  // namespace
