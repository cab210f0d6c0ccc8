// Battle flow on the shipped main screen: taps in every state, gifts due together, defeats with
// monsters still to come, the monster schedule, the payout and the drag.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Tables.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/battle/victoryscript.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/Userdata_DefeatEventData.h"
#include "game/data/Userdata_PerStage.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/CommandLine.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

// A player past the gift stages who took both gifts, so no window waits at tap-to-start.
void on_stage_with_gifts_taken(UserDataClass& r, int stage) {
    r.Set_stageNum(stage);
    for (int given : {9, 299}) {  // the shipped gift stages
        auto e = std::make_shared<Userdata_DefeatEventData>();
        e->stageNum = given;
        e->is_activated = true;
        r.UserEventList.push_back(e);
    }
}

giftWindowScript& gift() {
    return *UIs::instance->giftwindowscript;
}

TEST(MainScreenStates, ATapOutsideTapToStartChangesNothing) {
    for (SCENE_STATE state : {SCENE_STATE::INGAME, SCENE_STATE::GAMEOVER, SCENE_STATE::GAMEVICTORY}) {
        SCOPED_TRACE(to_string(state));
        MainScreen s;
        ASSERT_TRUE(s.load());
        s.start_battle();
        if (state == SCENE_STATE::GAMEOVER) s.gm().columnScript->TakeDamage(10);
        if (state == SCENE_STATE::GAMEVICTORY) s.gm().to_GameVictory();
        ASSERT_EQ(s.gm().Scenestate, state);
        const int stage = s.record().Get_stageNum();
        const int defeats = s.record().get_userstagelist(0)->defeatCount;
        s.tap(MainScreen::kField);
        s.gm().TAPTOSTART_ONCLICK();  // the tap-to-start button's own handler, hidden or not
        EXPECT_EQ(s.gm().Scenestate, state);
        EXPECT_EQ(s.record().Get_stageNum(), stage);
        EXPECT_EQ(s.record().get_userstagelist(0)->defeatCount, defeats);
    }
}

TEST(MainScreenStates, OnTheLastStageATapOnlyShowsLastStage) {
    MainScreen s;
    s.save_record([](UserDataClass& r) { on_stage_with_gifts_taken(r, 400); });  // the isLast row
    ASSERT_TRUE(s.load());
    EXPECT_FALSE(s.gm().taptostart_obj->active_self());
    auto& texts = UIs::instance->Temptext_Parent_Obj->transform();
    const size_t before = texts.children().size();
    s.step();
    s.tap(MainScreen::kField);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);
    ASSERT_EQ(texts.children().size(), before + 1);
    EXPECT_EQ(texts.children().back()->child(0)->game_object().get_component<bh::Text>()->text,
              "LAST STAGE!");
    s.tap(MainScreen::kField);
    EXPECT_EQ(texts.children().size(), before + 2) << "a second alarm text does not replace the first";
    EXPECT_TRUE(s.gm().CurrentEnemyList.empty());
    EXPECT_FALSE(Usercharacter_Controller::instance->isActivated);
}

TEST(MainScreenStates, TheArcherHopsEveryTwoAndAHalfSecondsAndEachTapToStartMakesANewOne) {
    MainScreen s;
    s.save_record([](UserDataClass& r) {
        r.currentBowList() = {0, 4};
        r.Set_selectedBowNum(4);
    });
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.h.world.time().target_frame_rate(), 50);
    EXPECT_EQ(s.gm().currentBowchar->bowNum, 4);
    s.step(20);  // it lands on the column
    bh::Rigidbody2D& body = *s.gm().currentBowchar->rigid;
    int hops = 0;
    float last_vy = body.velocity().y;
    for (int f = 20; f < 270; ++f) {
        s.step();
        if (body.velocity().y > 1 && last_vy <= 1) ++hops;  // upward at once; a landing only stops it
        last_vy = body.velocity().y;
        if (f < 120) {
            EXPECT_EQ(hops, 0) << "a hop before 2.5 s, at frame " << f;
        }
    }
    EXPECT_EQ(hops, 2);

    bh::Ref<bh::GameObject> first = s.gm().currentMyCharacter;
    s.gm().to_TAPTOSTART();
    s.step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(s.gm().currentMyCharacter);
    EXPECT_EQ(s.gm().currentBowchar->bowNum, 4);
}

TEST(MainScreenBattle, ADefeatReportedTwiceCountsOnceAndOpensThePanelOnce) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.gm().totalExp = 30;
    // Two strikes that fall due in one frame: the second reports the defeat again.
    s.gm().columnScript->TakeDamage(10);
    s.gm().columnScript->TakeDamage(1);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEOVER);
    EXPECT_EQ(s.record().get_userstagelist(0)->defeatCount, 1);
    EXPECT_EQ(content_tests::subscriptions_of(s.record().strexpchange_Event(), s.gm().victoryscript.get()),
              1);
    s.step(40);
    // Paid once: 0.7 of 30, whatever levels it bought on the way.
    double paid = s.record().Get_STRExp();
    for (int level = 1; level < s.record().Get_STRlV(); ++level)
        paid += ERDTable_Manager::instance->getAbilitylvRowdata(level)->upgradeCoin;
    EXPECT_NEAR(paid, 21.0, 1e-9);
}

TEST(MainScreenGift, GiftsDueTogetherComeOneATimeTheLastOfferedFirst) {
    // Stage 9 gives bow 2 at its second defeat, stage 299 bow 5.
    struct Case {
        const char* name;
        int stage, defeats;
        int first, second;
    };
    for (Case c : {Case{"a catch-up gift over the defeat gift of this stage", 299, 2, 2, 5},
                   Case{"two earlier stages: the later row first", 300, 0, 5, 2}}) {
        SCOPED_TRACE(c.name);
        MainScreen s;
        s.save_record([c](UserDataClass& r) {
            r.Set_stageNum(c.stage);
            r.UserStageList.push_back(MainScreen::stage_entry(c.stage, c.defeats));
        });
        ASSERT_TRUE(s.load());
        ASSERT_TRUE(gift().game_object().active_self());
        EXPECT_NE(gift().giftimage->sprite->path.find("bow_" + std::to_string(c.first)), std::string::npos);
        s.step();
        s.tap_on(gift().game_object().transform().find("Panel/OkButton")->game_object());
        EXPECT_EQ(s.record().Get_selectedBowNum(), c.first);
        s.gm().to_TAPTOSTART();  // the next tap-to-start, as the result panel's button enters it
        ASSERT_TRUE(gift().game_object().active_self());
        EXPECT_NE(gift().giftimage->sprite->path.find("bow_" + std::to_string(c.second)), std::string::npos);
    }
    // What the window says of a bow: its name, its speed level, its tension in shortest form.
    MainScreen s;
    s.save_record([](UserDataClass& r) { r.Set_stageNum(330); });
    ASSERT_TRUE(s.load());
    EXPECT_EQ(gift().bowname_text->text, "Thunder Bow");
    EXPECT_EQ(gift().bowspd_text->text, "8");
    EXPECT_EQ(gift().bowtension_text->text, "7");
}

TEST(MainScreenBattle, ADefeatWhileMonstersAreStillScheduledEndsTheWave) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();  // stage 0: six monsters a second apart
    ASSERT_TRUE(s.run_until([&] { return s.gm().CurrentEnemyList.size() == 1; }, 100));
    s.gm().columnScript->TakeDamage(10);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEOVER);
    s.step(200);
    EXPECT_TRUE(s.gm().CurrentEnemyList.empty());
    EXPECT_TRUE(s.h.world.find_all_with_tag("Enemy").empty()) << "no monster came after the defeat";
    EXPECT_EQ(s.gm().deadenemyCount, 0);
    EXPECT_EQ(s.gm().totalEnemyCount, 6);
    EXPECT_EQ(s.record().get_userstagelist(0)->defeatCount, 1);
}

TEST(MainScreenBattle, FlyAwayPushesAwayFromTheColumnUnlessToldToTheLeft) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    auto& o = s.h.world.create_object("Body");
    auto& body = o.add_component<bh::Rigidbody2D>();
    body.set_gravity_scale(0);
    for (bool left : {false, true})
        for (int i = 0; i < 20; ++i) {
            body.set_velocity({0, 0});
            s.gm().FlyAway(&body, left);
            s.step();
            EXPECT_EQ(body.velocity().x < 0, left) << i;
            EXPECT_NE(body.velocity().x, 0);
        }
}

TEST(MainScreenBattle, ALetterWithSeveralRowsDrawsANewKindPerBattleAndPerPlace) {
    // Stage 11 has several places of "r", a row of monster 1 and a row of monster 2.
    constexpr int kStage = 11;
    const std::string trace = (std::filesystem::temp_directory_path() / "bowhold-letters.jsonl").string();
    std::vector<size_t> places;  // the letters "r" in spawn order
    size_t count = 0;
    {
        MainScreen s(5, trace);
        s.save_record([](UserDataClass& r) { on_stage_with_gifts_taken(r, kStage); });
        ASSERT_TRUE(s.load());
        for (char ch : game_common::stage_row(kStage)->monsterAppearString) {
            if (ch == ' ') continue;
            if (ch == 'r') places.push_back(count);
            ++count;
        }
        ASSERT_GE(places.size(), 3u);
        for (int battle = 0; battle < 3; ++battle) {
            s.start_battle();
            s.gm().columnScript->CurrentHp = 1 << 20;  // the column outlasts the whole schedule
            ASSERT_TRUE(s.run_until([&] { return s.gm().CurrentEnemyList.size() == count; }, 2000));
            s.gm().to_GAMEOVER();
            s.gm().to_TAPTOSTART();
        }
        s.h.trace->close();
    }
    const std::string text = testing_support::slurp(trace);
    std::vector<int> kinds;
    for (size_t at = text.find("\"spawn\""); at != std::string::npos; at = text.find("\"spawn\"", at + 1)) {
        size_t k = text.find("\"monsterNum\":", at);
        kinds.push_back(std::stoi(text.substr(k + 13)));
    }
    ASSERT_EQ(kinds.size(), 3 * count);
    std::set<std::vector<int>> battles;
    std::set<int> within_first;
    for (int b = 0; b < 3; ++b) {
        std::vector<int> drawn;
        for (size_t p : places) {
            int kind = kinds[static_cast<size_t>(b) * count + p];
            EXPECT_TRUE(kind == 1 || kind == 2) << kind;
            drawn.push_back(kind);
            if (b == 0) within_first.insert(kind);
        }
        battles.insert(drawn);
    }
    EXPECT_EQ(within_first.size(), 2u) << "places of one battle draw apart";
    EXPECT_GT(battles.size(), 1u) << "battles draw apart";
    std::filesystem::remove(trace);
}

TEST(MainScreenPayout, AVictoryWithNoExpStillTicksThirtyTimesWithItsSound) {
    const std::string trace = (std::filesystem::temp_directory_path() / "bowhold-payout.jsonl").string();
    {
        MainScreen s(1, trace);
        ASSERT_TRUE(s.load());
        s.step();
        s.win_with_flag();  // from tap-to-start: no battle, no EXP
        ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEVICTORY);
        EXPECT_EQ(s.gm().totalExp, 0);
        s.step(40);
        EXPECT_TRUE(s.gm().victoryscript->isexpupend);
        EXPECT_EQ(s.record().Get_STRExp(), 0);
        s.h.trace->close();
    }
    const std::string text = testing_support::slurp(trace);
    EXPECT_EQ(testing_support::count_of(text, "\"event\":\"exp_tick\",\"amount\":0.0,"), 30);
    EXPECT_EQ(testing_support::count_of(text, "\"clip\":\"tick\""), 30);
    std::filesystem::remove(trace);
}

TEST(MainScreenPayout, TheBarRestartsFromTheRemainderAfterALevelUp) {
    // From a quarter short of level 1's need, a tick of half a need's worth reaches level 2 with a
    // quarter over, which the bar shows against level 2's need.
    const auto tables = content::load_tables(content::default_tables_dir()).tables;
    const double need1 = tables.per_abilitylv_Table->param[0].upgradeCoin;
    const double need2 = tables.per_abilitylv_Table->param[1].upgradeCoin;
    MainScreen s;
    s.save_record([need1](UserDataClass& r) { r.Set_STRExp(need1 - 0.25); });
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.gm().columnScript->TakeDamage(s.gm().columnScript->CurrentHp);  // a defeat pays 0.7 of the battle's EXP
    ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEOVER);
    s.gm().totalExp = 0.5 * 30 / 0.7;
    victoryscript& panel = *s.gm().victoryscript;
    panel.activate(false);  // the payout of this total, as the defeat opens it
    s.step();
    ASSERT_EQ(s.record().Get_STRlV(), 2);
    EXPECT_NEAR(s.record().Get_STRExp(), 0.25, 1e-9);
    EXPECT_NEAR(panel.exppercentimage->fill_amount(), 0.25 / need2, 1e-6f);
    EXPECT_EQ(panel.exppercenttext->text, std::to_string(std::lround(25 / need2)) + "%");
}

}  // namespace
