// A fault of the authored content stops the operation that meets it and is told once in the log,
// naming what was missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleScene.h"
#include "game/common/ContentFault.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using battle_test::BattleScene;
using battle_test::SceneSetup;

namespace {

struct CapturedLog {
    std::vector<std::string> lines;
    CapturedLog() {
        bh::set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~CapturedLog() { bh::set_log_sink({}); }
};

}  // namespace

// Once per world: a second world (a second run in the process, the next test) is told again.
TEST(ContentFault, EachFaultIsToldOnceUnderItsOwnNameInEachWorld) {
    CapturedLog log;
    bh::World first, second;
    game_common::content_fault(first, "a test fault that no scene has");
    game_common::content_fault(first, "another test fault");
    game_common::content_fault(first, "a test fault that no scene has");
    game_common::content_fault(second, "a test fault that no scene has");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"content: a test fault that no scene has",
                                                   "content: another test fault",
                                                   "content: a test fault that no scene has"}));
}

TEST(ContentFault, AWaveThatNamesAMonsterWithoutARowStopsThereAndSaysSo) {
    // Stage 7's line starts with a known monster, then a letter the monster table lacks.
    BattleScene s(
        SceneSetup{.stages = {{7, "a z a"}}, .record = [](UserDataClass& r) { r.Set_stageNum(7); }});
    CapturedLog log;
    s.tap_button->click();
    s.frames(200);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::INGAME);
    EXPECT_EQ(s.gm->CurrentEnemyList.size(), 1u) << "the wave stops at the unknown letter";
    const std::string expected = "content: GameManager: stage 7 names a monster without a monster row";
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), expected), 1)
        << "log has " << log.lines.size() << " lines";
}
