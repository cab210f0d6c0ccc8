// Battle flow on a small main screen with tables of its own: the wave schedule, the EXP shares and
// the payout, where the shipped tables would not show the case. The rest runs on the shipped screen
// (tests/content/MainScreen*Test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "BattleScene.h"
#include "game/data/Gamemathmanager.h"

using battle_test::BattleScene;
using battle_test::SceneSetup;

// Pieces start one second apart and the letters inside a piece share its second: a at 0 s, b at
// 1.0, c at 1.5 and d at 2.0.
TEST(BattleFlow, SpawnScheduleRunsOnTheFrameCountedClock) {
    BattleScene s;  // stage 0: pieces a, bc, d
    s.frames(3);
    // Spawn frames are counted from the tap, so the three frames run before it do not shift the
    // expected numbers.
    const uint64_t tap = s.world.time().frame_count();
    s.tap_button->click();
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::INGAME);
    EXPECT_TRUE(s.input->isActivated);
    EXPECT_FALSE(s.gm->UI_TAPTOSTART->active_self());
    EXPECT_EQ(s.gm->totalEnemyCount, 4);
    EXPECT_EQ(s.gm->deadenemyCount, 0);
    EXPECT_EQ(s.column->TotalHp, 10);
    EXPECT_EQ(s.column->CurrentHp, 10);
    EXPECT_TRUE(s.gm->CurrentEnemyList.empty()) << "nothing spawns inside the tap";

    s.tap_button->click();  // a tap during the battle changes nothing
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::INGAME);

    std::vector<uint64_t> spawned_at;
    // The limit of 130 frames lies past the last expected spawn, so a monster that never appears
    // fails the comparison instead of hanging the test.
    for (int f = 0; f < 130 && spawned_at.size() < 4; ++f) {
        size_t before = s.gm->CurrentEnemyList.size();
        s.frames(1);
        // Each list entry added during the frame is recorded, so two spawns in one frame would
        // show up as the same number twice.
        for (size_t i = before; i < s.gm->CurrentEnemyList.size(); ++i)
            spawned_at.push_back(s.world.time().frame_count() - tap);
    }
    // The clock is a float that gains one fixed step (0.02 s) per frame, so 1.0 s is reached on the
    // 51st frame (50 × 0.02f sums to 0.9999996), 1.5 s on the 76th and 2.0 s on the 101st.
    EXPECT_EQ(spawned_at, (std::vector<uint64_t>{1, 51, 76, 101}));

    std::vector<int32_t> kinds;
    for (Monster* m : s.monsters()) {
        kinds.push_back(m->monsterNum);
        EXPECT_FLOAT_EQ(m->transform().position().x, 11.0f);
        EXPECT_GE(m->transform().position().y, 0.0f);
        EXPECT_LE(m->transform().position().y, 3.1f);
        EXPECT_DOUBLE_EQ(m->Exp, 25.0);  // 100 over 4 monsters
        EXPECT_FLOAT_EQ(m->attack_damage, 1.0f);
        EXPECT_DOUBLE_EQ(m->currentHP, m->totalhp);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(s.monsters()[0]->totalhp, 15.0);  // (10 + 20) / 2
    EXPECT_DOUBLE_EQ(s.monsters()[1]->totalhp, 25.0);  // (20 + 30) / 2

    auto spawns = BattleScene::with_event(s.trace_lines(), "spawn");
    ASSERT_EQ(spawns.size(), 4u);
    EXPECT_NE(
        spawns[0].find("\"id\":1,\"monsterNum\":0,\"hp\":15.0,\"exp\":25.0,\"attack_damage\":1.0,\"x\":11.0"),
        std::string::npos)
        << spawns[0];
    EXPECT_NE(spawns[3].find("\"id\":4,"), std::string::npos) << spawns[3];
}

TEST(BattleFlow, EveryMonsterGetsItsShareOfTheStageExpRoundedUpAndAllDeadIsVictory) {
    // 100 EXP over three monsters is 33.3 each, rounded up to 34. The total paid is then 102, more
    // than the stage's own figure.
    BattleScene s(SceneSetup{.stages = {{0, "a b c", false, 100, 1}, {1, "a"}}, .record = {}});
    s.tap_button->click();
    // Three single-letter pieces spawn at 0, 1 and 2 s, the last on frame 101, so all three are
    // out by now.
    s.frames(102);
    auto monsters = s.monsters();
    ASSERT_EQ(monsters.size(), 3u);
    for (Monster* m : monsters) EXPECT_DOUBLE_EQ(m->Exp, 34.0);

    // The damage is far above the monsters' HP, so one message kills each of them.
    for (Monster* m : monsters) m->game_object().send_message("TakeDamage", 1000.0);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::INGAME) << "the victory watch tests once per frame";
    s.frames(1);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::GAMEVICTORY);
    EXPECT_EQ(s.gm->deadenemyCount, 3);
    EXPECT_DOUBLE_EQ(s.gm->totalExp, 102.0);
    EXPECT_EQ(s.record().Get_stageNum(), 1) << "the stage advances at the moment of victory";
    EXPECT_TRUE(s.panel->game_object().active_self());
    EXPECT_EQ(s.panel->victorydefeattext->text, "VICTORY");
    EXPECT_EQ(s.panel->killcounttext->text, "3");
    EXPECT_EQ(s.panel->rewardcointext->text, "+30");
    EXPECT_FALSE(s.panel->rewardBtnObj->active_self()) << "no rewarded ad in this scene";
    EXPECT_FALSE(s.input->isActivated);
    EXPECT_FALSE(s.input->linerenderer->game_object().active_self());

    s.gm->to_GameVictory();  // a repeated victory is ignored
    EXPECT_EQ(s.record().Get_stageNum(), 1);
    auto stages = BattleScene::with_event(s.trace_lines(), "stage");
    // One trace line shows that the repeated call did not advance the stage a second time.
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_NE(stages[0].find("\"stageNum\":1"), std::string::npos);
}

// A victory pays the full EXP over 30 ticks, 300 / 30 = 10 each. A defeat pays 70 percent of it,
// 210 / 30 = 7 each. final_exp is what remains after the cost of a gained level is taken off.
struct PayoutCase {
    bool victory;
    double totalExp;
    double upgradeCoin;  // of level 1
    double per_tick;
    double final_exp;
    int32_t final_level;
};

class Payout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(Payout, ThirtyTicksOnePerFrameThenToStartWorks) {
    const PayoutCase c = GetParam();
    // Level 2 costs 1000, so the 50 EXP left over in the levelling case cannot buy another level.
    BattleScene s(SceneSetup{.upgradeCoin = {c.upgradeCoin, 1000}, .record = {}});
    s.tap_button->click();
    s.frames(5);
    // Setting the total directly makes the payout independent of which monsters have spawned or
    // died.
    s.gm->totalExp = c.totalExp;
    // The defeat comes about through play: 10 damage takes all the HP the column starts with.
    if (c.victory)
        s.gm->to_GameVictory();
    else
        s.column->TakeDamage(10);
    EXPECT_EQ(s.panel->victorydefeattext->text, c.victory ? "VICTORY" : "DEFEAT");
    EXPECT_EQ(s.panel->exppercenttext->text, "0%");
    EXPECT_EQ(s.panel->lvtext->text, "1");
    EXPECT_EQ(s.panel->dmgtext->text, Gamemathmanager::Numberto_alphanumber(10));

    // The payout must still be running before each of the 30 frames and be over after the last,
    // which pins it to exactly one tick per frame. The click in each round shows that the player
    // cannot leave early.
    for (int f = 1; f <= 30; ++f) {
        EXPECT_FALSE(s.panel->isexpupend) << "frame " << f;
        s.tostart_button->click();  // ignored while paying
        EXPECT_NE(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
        s.frames(1);
    }
    EXPECT_TRUE(s.panel->isexpupend);
    // The EXP is built up by repeated addition, so a tiny rounding difference is allowed.
    EXPECT_NEAR(s.record().Get_STRExp(), c.final_exp, 1e-9);
    EXPECT_EQ(s.record().Get_STRlV(), c.final_level);
    // One child appears under this parent for each level gained, so starting from level 1 there is
    // one fewer than the final level.
    EXPECT_EQ(s.levelup_parent->transform().child_count(), c.final_level - 1);
    EXPECT_EQ(s.panel->lvtext->text, std::to_string(c.final_level));
    EXPECT_EQ(s.panel->dmgtext->text, Gamemathmanager::Numberto_alphanumber(10.0 * c.final_level));

    s.tostart_button->click();
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_FALSE(s.panel->game_object().active_self());
    // A subscription left behind would keep the record calling a hidden panel and would add
    // another with each battle.
    const size_t holders = s.record().strexpchange_Event().evevent.size();
    EXPECT_EQ(holders, 0u) << "hiding the panel unsubscribes it";

    auto ticks = BattleScene::with_event(s.trace_lines(), "exp_tick");
    ASSERT_EQ(ticks.size(), 30u);
    char amount[64];
    // The amount is formatted to one decimal to match the trace text, for example 7.0 for the
    // defeat.
    std::snprintf(amount, sizeof amount, "\"amount\":%.1f", c.per_tick);
    EXPECT_NE(ticks[0].find(amount), std::string::npos) << ticks[0];
}

INSTANTIATE_TEST_SUITE_P(BattleFlow, Payout,
                         ::testing::Values(PayoutCase{true, 300, 1000, 10.0, 300, 1},
                                           PayoutCase{false, 300, 1000, 7.0, 210, 1},
                                           PayoutCase{true, 0, 1000, 0.0, 0, 1},
                                           // 25 ticks of 10 reach 250: one level, the rest carries on.
                                           PayoutCase{true, 300, 250, 10.0, 50, 2}));

TEST(BattleFlow, ExpBarPercentText) {
    EXPECT_EQ(exp_percent_text(0.0f), "0%");
    EXPECT_EQ(exp_percent_text(0.004f), "0%");
    EXPECT_EQ(exp_percent_text(0.456f), "46%");
    EXPECT_EQ(exp_percent_text(0.005f), "1%");  // a half rounds away from zero
    EXPECT_EQ(exp_percent_text(1.0f), "100%");
    // Mid-payout the EXP can be many levels' worth ahead of the level: the bar stays full.
    EXPECT_EQ(exp_percent_text(16.83f), "100%");
    // The share is held between 0 and 1, so neither surplus EXP nor a negative value can draw the
    // bar outside its frame.
    EXPECT_EQ(exp_bar_share(16.83f), 1.0f);
    EXPECT_EQ(exp_bar_share(-0.5f), 0.0f);
}
