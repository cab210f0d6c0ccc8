// Scene tests of the battle flow: tap-to-start, the wave schedule, both endings, the result panel's
// payout and the gift window.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleScene.h"
#include "game/data/Gamemathmanager.h"

using battle_test::BattleScene;
using battle_test::SceneSetup;

namespace {

std::string text_of_child0(bh::GameObject& o) {
    return o.transform().child(0)->game_object().get_component<bh::Text>()->text;
}

}  // namespace

TEST(BattleFlow, StartUpEntersTapToStartWithAFreshArcherThatHops) {
    BattleScene s(SceneSetup{.record = [](UserDataClass& r) { r.addBow(4); r.Set_selectedBowNum(4); }});
    // Enabling GameManager entered tap-to-start inside the scene load, before any frame.
    ASSERT_EQ(GameManager::instance.get(), s.gm);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_EQ(s.world.time().target_frame_rate(), 50);
    ASSERT_TRUE(s.gm->currentMyCharacter);
    ASSERT_TRUE(s.gm->currentBowchar);
    EXPECT_EQ(s.gm->currentBowchar->bowNum, 4);
    EXPECT_EQ(s.gm->currentMyCharacter->transform().position(), bh::Vec3(-3.5f, 1.25f, 0));
    EXPECT_TRUE(s.gm->UI_TAPTOSTART->active_self());
    EXPECT_TRUE(s.gm->taptostart_obj->active_self());
    EXPECT_FALSE(s.panel->game_object().active_self());
    EXPECT_FALSE(s.input->isActivated);
    EXPECT_EQ(s.column->CurrentHp, 25);
    EXPECT_EQ(s.column->TotalHp, 25);

    // The hop: force (0, 400) once the timer passes 2.5 s, then again 2.5 s later.
    bh::Rigidbody2D& body = *s.gm->currentBowchar->rigid;
    int hops = 0;
    float last_vy = 0;
    for (int f = 0; f < 260; ++f) {
        s.frames(1);
        if (body.velocity().y > last_vy + 1) ++hops;
        last_vy = body.velocity().y;
        if (f < 120) {
            EXPECT_EQ(hops, 0) << "hop before 2.5 s at frame " << f;
        }
    }
    EXPECT_EQ(hops, 2);

    // A new tap-to-start replaces the archer.
    bh::Ref<bh::GameObject> first = s.gm->currentMyCharacter;
    s.gm->to_TAPTOSTART();
    s.frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(s.gm->currentMyCharacter);

    auto states = BattleScene::with_event(s.trace_lines(), "state");
    ASSERT_FALSE(states.empty());
    EXPECT_NE(states[0].find("\"frame\":0"), std::string::npos) << states[0];
    EXPECT_NE(states[0].find("\"value\":\"TAPTOSTART\""), std::string::npos) << states[0];
}

TEST(BattleFlow, ATapOnTheLastStageOnlyShowsLastStage) {
    BattleScene s(SceneSetup{.record = [](UserDataClass& r) { r.Set_stageNum(3); }});
    EXPECT_FALSE(s.gm->taptostart_obj->active_self());
    s.frames(2);
    s.tap_button->click();
    s.frames(60);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_FALSE(s.input->isActivated);
    EXPECT_TRUE(s.gm->CurrentEnemyList.empty());
    EXPECT_EQ(s.column->TotalHp, 25) << "the wave routine must not have run";
    ASSERT_EQ(s.alarm_parent->transform().child_count(), 1);
    EXPECT_EQ(text_of_child0(s.alarm_parent->transform().child(0)->game_object()), "LAST STAGE!");

    s.tap_button->click();
    EXPECT_EQ(s.alarm_parent->transform().child_count(), 2) << "a second alarm text does not replace the first";
    auto lines = s.trace_lines();
    EXPECT_EQ(BattleScene::with_event(lines, "state").size(), 1u);
    EXPECT_EQ(BattleScene::with_event(lines, "spawn").size(), 0u);
    auto texts = BattleScene::with_event(lines, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"kind\":\"alarm\",\"text\":\"LAST STAGE!\""), std::string::npos) << texts[0];
}

TEST(BattleFlow, SpawnScheduleRunsOnTheFrameCountedClock) {
    BattleScene s;  // stage 0: pieces a, bc, d
    s.frames(3);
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
    for (int f = 0; f < 130 && spawned_at.size() < 4; ++f) {
        size_t before = s.gm->CurrentEnemyList.size();
        s.frames(1);
        for (size_t i = before; i < s.gm->CurrentEnemyList.size(); ++i) spawned_at.push_back(s.world.time().frame_count() - tap);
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
    EXPECT_NE(spawns[0].find("\"id\":1,\"monsterNum\":0,\"hp\":15.0,\"exp\":25.0,\"attack_damage\":1.0,\"x\":11.0"),
              std::string::npos)
        << spawns[0];
    EXPECT_NE(spawns[3].find("\"id\":4,"), std::string::npos) << spawns[3];
}

TEST(BattleFlow, EveryMonsterGetsItsShareOfTheStageExpRoundedUpAndAllDeadIsVictory) {
    BattleScene s(SceneSetup{.stages = {{0, "a b c", false, 100, 1}, {1, "a"}}, .record = {}});
    s.tap_button->click();
    s.frames(102);
    auto monsters = s.monsters();
    ASSERT_EQ(monsters.size(), 3u);
    for (Monster* m : monsters) EXPECT_DOUBLE_EQ(m->Exp, 34.0);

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
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_NE(stages[0].find("\"stageNum\":1"), std::string::npos);
}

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
    BattleScene s(SceneSetup{.upgradeCoin = {c.upgradeCoin, 1000}, .record = {}});
    s.tap_button->click();
    s.frames(5);
    s.gm->totalExp = c.totalExp;
    if (c.victory) s.gm->to_GameVictory();
    else s.column->TakeDamage(10);
    EXPECT_EQ(s.panel->victorydefeattext->text, c.victory ? "VICTORY" : "DEFEAT");
    EXPECT_EQ(s.panel->exppercenttext->text, "%");
    EXPECT_EQ(s.panel->lvtext->text, "1");
    EXPECT_EQ(s.panel->dmgtext->text, Gamemathmanager::Numberto_alphanumber(10));

    for (int f = 1; f <= 30; ++f) {
        EXPECT_FALSE(s.panel->isexpupend) << "frame " << f;
        s.tostart_button->click();  // ignored while paying
        EXPECT_NE(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
        s.frames(1);
    }
    EXPECT_TRUE(s.panel->isexpupend);
    EXPECT_NEAR(s.record().Get_STRExp(), c.final_exp, 1e-9);
    EXPECT_EQ(s.record().Get_STRlV(), c.final_level);
    EXPECT_EQ(s.levelup_parent->transform().child_count(), c.final_level - 1);
    EXPECT_EQ(s.panel->lvtext->text, std::to_string(c.final_level));
    EXPECT_EQ(s.panel->dmgtext->text, Gamemathmanager::Numberto_alphanumber(10.0 * c.final_level));

    s.tostart_button->click();
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_FALSE(s.panel->game_object().active_self());
    const size_t holders = s.record().strexpchange_Event().evevent.size();
    EXPECT_EQ(holders, 0u) << "hiding the panel unsubscribes it";

    auto ticks = BattleScene::with_event(s.trace_lines(), "exp_tick");
    ASSERT_EQ(ticks.size(), 30u);
    char amount[64];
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
    EXPECT_EQ(exp_percent_text(0.0f), "%");
    EXPECT_EQ(exp_percent_text(0.004f), "%");
    EXPECT_EQ(exp_percent_text(0.456f), "46%");
    EXPECT_EQ(exp_percent_text(0.005f), "1%");  // a half rounds away from zero
    EXPECT_EQ(exp_percent_text(1.0f), "100%");
}

TEST(BattleFlow, ADefeatReportedTwiceCountsOnceAndOpensThePanelOnce) {
    BattleScene s;
    s.tap_button->click();
    s.frames(3);
    s.gm->totalExp = 30;
    // Two strikes that fall due in one frame: the second reports the defeat again.
    s.column->TakeDamage(10);
    s.column->TakeDamage(1);
    EXPECT_EQ(s.gm->Scenestate, SCENE_STATE::GAMEOVER);
    EXPECT_EQ(s.record().get_userstagelist(0)->defeatCount, 1);
    EXPECT_EQ(s.record().strexpchange_Event().evevent.size(), 1u);
    s.frames(40);
    EXPECT_NEAR(s.record().Get_STRExp(), 21.0, 1e-9);
    EXPECT_TRUE(s.gm->CurrentEnemyList.empty());
    auto lines = s.trace_lines();
    EXPECT_EQ(BattleScene::with_event(lines, "exp_tick").size(), 30u);
    size_t gameovers = 0;
    for (auto& l : BattleScene::with_event(lines, "state")) gameovers += l.find("GAMEOVER") != std::string::npos;
    EXPECT_EQ(gameovers, 1u);
}

TEST(BattleFlow, TheGiftWindowOpensAtTheGiftsDefeatCountAndOkHandsTheBowOver) {
    BattleScene s;  // stage 0 gives bow 2 at 2 defeats
    s.tap_button->click();
    s.lose_and_return();
    EXPECT_FALSE(s.gift->game_object().active_self()) << "one defeat: not due yet";
    s.tap_button->click();
    s.lose_and_return();
    ASSERT_EQ(s.record().get_userstagelist(0)->defeatCount, 2);
    ASSERT_TRUE(s.gift->game_object().active_self());
    EXPECT_EQ(s.gift->bowname_text->text, "bow2");
    EXPECT_EQ(s.gift->bowtension_text->text, "1.5");
    EXPECT_EQ(s.gift->bowspd_text->text, "2");
    EXPECT_EQ(s.gift->giftimage->sprite->path, "bow2.svg");

    s.gift->okonclick();
    EXPECT_FALSE(s.gift->game_object().active_self());
    EXPECT_EQ(s.record().currentBowList(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(s.record().Get_selectedBowNum(), 2);
    EXPECT_EQ(s.gm->currentBowchar->bowNum, 2);
    EXPECT_TRUE(s.record().get_userdefeateventdata(0)->is_activated);

    // Accepted gifts are not offered again, and a passed count no longer triggers anything.
    s.tap_button->click();
    s.lose_and_return();
    EXPECT_FALSE(s.gift->game_object().active_self());
    auto lines = s.trace_lines();
    EXPECT_EQ(BattleScene::with_event(lines, "gift_offered").size(), 1u);
    EXPECT_EQ(BattleScene::with_event(lines, "gift_accepted").size(), 1u);
}

TEST(BattleFlow, CatchUpGiftsComeOneAtATimeLaterRowFirst) {
    BattleScene s(SceneSetup{.record = [](UserDataClass& r) {
        r.Set_stageNum(2);
        r.addBow(3);  // stage 1's gift is already owned
    }});
    ASSERT_TRUE(s.gift->game_object().active_self());
    EXPECT_EQ(s.gift->bowname_text->text, "bow3") << "the later row in table order takes the window";
    s.gift->okonclick();
    EXPECT_EQ(s.record().Get_selectedBowNum(), 0) << "an owned bow changes nothing";
    EXPECT_EQ(s.record().currentBowList(), (std::vector<int32_t>{0, 3}));
    EXPECT_TRUE(s.record().get_userdefeateventdata(1)->is_activated);
    EXPECT_FALSE(s.record().get_userdefeateventdata(0)->is_activated);

    s.gm->to_TAPTOSTART();
    ASSERT_TRUE(s.gift->game_object().active_self());
    EXPECT_EQ(s.gift->bowname_text->text, "bow2");
    s.gift->okonclick();
    EXPECT_EQ(s.record().Get_selectedBowNum(), 2);
    EXPECT_EQ(s.gm->currentBowchar->bowNum, 2);
    s.gm->to_TAPTOSTART();
    EXPECT_FALSE(s.gift->game_object().active_self());
}
