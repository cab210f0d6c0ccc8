/*
 * Checks the autoplay bot's aim on its own and then its play in whole battles. The aim is flown
 * through the stepped trajectory and the height at the target compared. The battle tests install
 * the bot before the scene loads and afterwards only step frames, so each tap and shot comes from
 * the bot. Two runs with one seed must leave equal traces once their folder names are evened out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/bots/Autoplay.h"
#include "content/GameScene.h"
#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "platform/physics/Trajectory.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

int stage_of() {
    return Savedatamanager::instance->Userdata->Get_stageNum();
}

// The height of the stepped flight where it crosses x.
float height_at(bh::Vec2 from, bh::Vec2 v, float x, float g, float dt) {
    const bh::TrajectoryPredictor path({0, g}, dt);
    const bh::ThrowDef shot{from, v, 1};
    bh::Vec2 p = from, last = from;
    // Stops at the first step at or past x, keeping the step before it, so the flight must go to
    // the right. The cap ends a flight that never gets there.
    for (int n = 1; n <= 2000 && p.x < x; ++n) {
        last = p;
        p = path.position_after_steps(shot, n);
    }
    // Steps rarely land on x itself, so the height is interpolated: between (2, 5) and (4, 3), x =
    // 3 gives t = 0.5 and a height of 4. The check avoids dividing by zero when the two points
    // share an x.
    float t = p.x > last.x ? (x - last.x) / (p.x - last.x) : 0;
    return last.y + (p.y - last.y) * t;
}

TEST(Autoplay, BallisticDirectionHitsTheTargetUnderSteppedPhysics) {
    const float g = -9.81f, dt = 0.02f, speed = 14;
    const bh::Vec2 from{-8.1f, 6.3f};
    for (bh::Vec2 to :
         {bh::Vec2{9.0f, 0.6f}, bh::Vec2{-5.0f, 0.6f}, bh::Vec2{3.0f, 4.0f}, bh::Vec2{6.0f, 2.5f}}) {
        auto dir = app::ballistic_direction(from, to, speed, g, dt);
        ASSERT_TRUE(dir) << to.x;
        // The direction is multiplied by the speed below, so any other length would change the
        // launch speed.
        EXPECT_NEAR(dir->length(), 1.0f, 1e-4f);
        EXPECT_NEAR(height_at(from, *dir * speed, to.x, g, dt), to.y, 0.15f) << to.x;
    }
    // Beyond the longest shot there is no solution.
    EXPECT_FALSE(app::ballistic_direction(from, {40, 0}, speed, g, dt));
}

TEST(Autoplay, WinsStageZeroHeadlessAndTheNextBattleStarts) {
    GameSceneHarness h(7);
    auto& bot = app::install_autoplay(h.world);
    ASSERT_TRUE(h.load());
    ASSERT_EQ(stage_of(), 0);
    // Stage 0 is six slimes that fall to one arrow; the bot taps, shoots them down and wins.
    ASSERT_TRUE(
        h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::GAMEVICTORY; }, 2000));
    // The stage number has already moved on at victory, before continue is pressed.
    EXPECT_EQ(stage_of(), 1);
    EXPECT_EQ(GameManager::instance->deadenemyCount, 6);
    EXPECT_GE(bot.shots(), 6);
    EXPECT_LE(bot.shots(), 12);
    // It waits out the payout, presses continue and starts the next battle.
    ASSERT_TRUE(h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::INGAME; }, 600));
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Autoplay, TheSameSeedWritesTheSameTrace) {
    auto dir = std::filesystem::temp_directory_path();
    std::string a = (dir / ("bowhold-autoplay-a-" + std::to_string(::getpid()) + ".jsonl")).string();
    std::string b = (dir / ("bowhold-autoplay-b-" + std::to_string(::getpid()) + ".jsonl")).string();
    std::string data_dirs[2];
    for (int run = 0; run < 2; ++run) {
        // The harness lives for one pass only. Its destructor closes the trace, so both files are
        // complete when they are read after the loop.
        GameSceneHarness h(11, false, run == 0 ? a : b);
        data_dirs[run] = h.data_dir.string();
        app::install_autoplay(h.world);
        ASSERT_TRUE(h.load());
        // A fixed number of frames makes both runs end at the same point.
        for (int i = 0; i < 1500; ++i) h.world.step();
    }
    // Each run saves into a folder of its own; the saves themselves must match.
    auto without_folder = [](std::string text, const std::string& folder) {
        // The loop ends because the replacement does not contain the folder's path; an empty
        // folder would be found forever.
        for (size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "DATADIR");
        return text;
    };
    std::string ta = without_folder(slurp(a), data_dirs[0]), tb = without_folder(slurp(b), data_dirs[1]);
    EXPECT_NE(ta.find("\"event\":\"save\""), std::string::npos) << "the won battle's payout is saved";
    EXPECT_GT(ta.size(), 200u);
    EXPECT_NE(ta.find("\"event\":\"kill\""), std::string::npos);
    EXPECT_EQ(ta, tb);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

}  // namespace
