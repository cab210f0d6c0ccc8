// States of the main screen that used to have no way forward: a record whose stage or level the
// tables do not have, and the flag's question left open after its battle.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/battle/GameManager.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/data/Userdata_DefeatEventData.h"
#include "game/data/stage_Table.h"
#include "platform/ui/Text.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

/// The shipped stage table's first stage and its last one that can be played.
struct StageRange {
    int32_t first = INT32_MAX, last_playable = INT32_MIN;
};

StageRange shipped_stages() {
    StageRange r;
    for (const auto& row : ERDTable_Manager::instance->stageTable->param) {
        r.first = std::min(r.first, row.stageNum);
        if (!row.isLast) r.last_playable = std::max(r.last_playable, row.stageNum);
    }
    return r;
}

int32_t stage_saved_on_disk() {
    auto bytes = bh::storage::read_file(Savedatamanager::save_path());
    if (!bytes) return INT32_MIN;
    Savedatamanager::Shapes shapes;
    auto record = Savedatamanager::decode(*bytes, shapes);
    return record ? (*record)->stageNum : INT32_MIN;
}

// A stage below the table's first becomes the first; one past its end, the last that can be
// played; the player is told, the record saved, and a tap starts a battle.
TEST(StuckStates, ARecordWhoseStageTheTableLacksPlaysOnFromTheNearestStage) {
    for (int32_t stage : {-1, INT32_MIN, 51, 2'000'000'000, INT32_MAX}) {
        SCOPED_TRACE(stage);
        MainScreen s;
        s.save_record([stage](UserDataClass& u) {
            u.stageNum = stage;
            // Every gift taken, so no gift window stands between the tap and the battle.
            for (int32_t at = 0; at < 1000; ++at) {
                auto e = std::make_shared<Userdata_DefeatEventData>();
                e->stageNum = at;
                e->is_activated = true;
                u.UserEventList.push_back(e);
            }
        });
        ASSERT_TRUE(s.load());
        const StageRange range = shipped_stages();
        if (stage >= range.first && stage <= range.last_playable + 1) continue;  // a stage the table has
        const int32_t expected = stage < range.first ? range.first : range.last_playable;
        EXPECT_EQ(s.record().Get_stageNum(), expected);
        ASSERT_EQ(Savedatamanager::instance->load_notices().size(), 1u);
        EXPECT_NE(Savedatamanager::instance->load_notices()[0].find("STAGE " + std::to_string(expected + 1)),
                  std::string::npos);
        EXPECT_EQ(stage_saved_on_disk(), expected);
        s.start_battle();
    }
}

// A defeat count at the limit stays there: no wrap to a negative count.
TEST(StuckStates, ADefeatCountAtTheLimitStaysThere) {
    MainScreen s;
    s.save_record([](UserDataClass& u) { u.UserStageList.push_back(MainScreen::stage_entry(0, INT32_MAX)); });
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.gm().to_GAMEOVER();
    EXPECT_EQ(s.record().get_userstagelist(0)->defeatCount, INT32_MAX);
}

// At the ability table's last level a battle's EXP is kept and raises no level: arrows go on
// dealing the last row's damage. A record already past the table is brought back to its end.
TEST(StuckStates, StrengthNeverPassesTheAbilityTable) {
    int32_t top = 0;
    {
        MainScreen probe;
        ASSERT_TRUE(probe.load());
        top = static_cast<int32_t>(ERDTable_Manager::instance->per_abilitylv_Table->param.size());
    }
    for (int32_t saved : {top, top + 1, INT32_MAX}) {
        SCOPED_TRACE(saved);
        MainScreen s;
        s.save_record([saved](UserDataClass& u) {
            u.STRLv = saved;
            u.STRExp = 68;
        });
        ASSERT_TRUE(s.load());
        EXPECT_EQ(s.record().Get_STRlV(), top);
        EXPECT_EQ(Savedatamanager::instance->load_notices().empty(), saved == top);
        s.start_battle();
        s.gm().totalExp = 1e12;
        s.gm().to_GameVictory();
        s.step(80);  // the payout
        EXPECT_EQ(s.record().Get_STRlV(), top);
        EXPECT_GT(s.record().Get_STRExp(), 1e11);
        EXPECT_GT(s.gm().get_currentdamage(), 0);
    }
}

// The flag's question says what a win does to strength and closes with the state it was asked in,
// so it cannot block the next tap-to-start or force a win there.
TEST(StuckStates, TheWinQuestionClosesWhenItsBattleEnds) {
    MainScreen s;
    s.save_record([](UserDataClass& u) { u.STRLv = 111; });
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.tap_on(s.hud_button("VictoryButton"));
    ASSERT_TRUE(s.win_question().active_in_hierarchy());
    const stage_Table::Param* next = nullptr;
    for (const auto& row : ERDTable_Manager::instance->stageTable->param)
        if (row.stageNum == s.record().Get_stageNum() + 1) next = &row;
    ASSERT_TRUE(next);
    const auto* strength =
        s.win_question().transform().find("Panel/Strength")->game_object().get_component<bh::Text>();
    EXPECT_EQ(strength->text, "STR Lv 111 \u2192 " + std::to_string(next->startSTRlv));

    s.gm().to_GAMEOVER();  // the column falls while the question is open
    s.step();
    EXPECT_FALSE(s.win_question().active_in_hierarchy());
    const int32_t stage = s.record().Get_stageNum();
    s.gm().to_TAPTOSTART();
    s.step();
    s.tap(MainScreen::kField);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::INGAME) << "the next battle starts as ever";
    EXPECT_EQ(s.record().Get_stageNum(), stage);
}

// Tap-to-start is reached even when the record has lost the entries the gifts look up: the gifts
// stop there, the way to the next battle does not.
TEST(StuckStates, TapToStartComesBackWithoutTheRecordsGiftEntries) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.record().UserStageList.clear();
    s.record().UserEventList.clear();
    s.gm().to_GAMEOVER();
    s.gm().to_TAPTOSTART();
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);
    s.step();
    s.tap(MainScreen::kField);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::INGAME);
}

}  // namespace
