// The main screen as it ships, played through its own buttons: gift bows, windows that hold the
// taps beside them, coins and the ad button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/views/StageLabel.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/combat/BowCharacter.h"
#include "game/combat/CoinScript.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/data/Userdata_DefeatEventData.h"
#include "game/data/Userdata_PerStage.h"
#include "game/screens/ShopManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

// The shipped gift rows: stage 9 gives bow 2 at its second defeat, stage 299 gives bow 5.
constexpr int kGiftStage = 9;
// On the gift stage itself the count has to match exactly: 1 is too early and 3 is too late.
constexpr int kGiftDefeats = 2;
// The same number is the entry in the record's bow list and the index into the shop's lists.
constexpr int kGiftBow = 2;

// Goes through the UIs instance of the screen now loaded, so call it only after load() and do not
// keep the result for another MainScreen.
bh::GameObject& gift_window() {
    return UIs::instance->giftwindowscript->game_object();
}
bh::GameObject& gift_ok() {
    return gift_window().transform().find("Panel/OkButton")->game_object();
}

// Loses the battle of the current stage as a player who never shoots does, then goes back to
// tap-to-start through the result panel.
void lose_and_continue(MainScreen& s) {
    // Needs tap-to-start with no window open, because a window would take this tap and no battle
    // would begin.
    s.tap(MainScreen::kField);
    // A failed ASSERT in here returns from this helper only; the calling test carries on with its
    // next line.
    ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::INGAME);
    ASSERT_TRUE(s.run_until([&] { return s.gm().Scenestate == SCENE_STATE::GAMEOVER; }, 5000));
    // The payout is run to its end first. The extra step then gives the panel a fresh layout,
    // since tap_on aims at the element's last laid out rectangle.
    ASSERT_TRUE(s.run_until([&] { return s.gm().victoryscript->isexpupend; }, 100));
    s.step();
    s.tap_on(s.gm().victoryscript->transform().find("Panel/ToStartButton")->game_object());
    ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);
}

TEST(MainScreenGift, LosingTheGiftStageTwiceOffersItsBowWhichTheShopThenShowsOwnedAndSelected) {
    MainScreen s;
    // The record has no entry for this stage, so its defeats count up from zero: 1 after the first
    // loss, 2 after the second.
    s.save_record([](UserDataClass& r) { r.Set_stageNum(kGiftStage); });
    ASSERT_TRUE(s.load());
    s.step();
    lose_and_continue(s);
    EXPECT_FALSE(gift_window().active_self()) << "one defeat: not due yet";
    lose_and_continue(s);
    ASSERT_EQ(s.record().get_userstagelist(kGiftStage)->defeatCount, kGiftDefeats);
    ASSERT_TRUE(gift_window().active_self());
    s.step();
    s.tap_on(gift_ok());
    s.step();
    s.tap_on(s.hud_button("ShopButton"));
    s.step();
    ASSERT_TRUE(ShopManager::instance);
    ShopManager& shop = *ShopManager::instance;
    // The mark has moved from bow 0 to bow 2, and the missing lock shows that bow 2 is owned as
    // well as selected.
    EXPECT_TRUE(shop.selectedTransList[kGiftBow]->game_object().active_self());
    EXPECT_FALSE(shop.selectedTransList[0]->game_object().active_self());
    EXPECT_FALSE(shop.LockobjList[kGiftBow]->active_self());
}

// Counts how often each of the record's two events is raised. A listener is registered as object
// plus method, and the same pair is needed to remove it.
struct Raises {
    int bowlist = 0, selection = 0;
    void bowlist_changed() { ++bowlist; }
    void selection_changed() { ++selection; }
};

TEST(MainScreenGift, TheSecondDefeatOnTheGiftStageOffersTheBowAndOkHandsItOverRaisingOnlyTheSelection) {
    for (bool owned_before : {false, true}) {
        SCOPED_TRACE(owned_before ? "bow already owned" : "new bow");
        MainScreen s;
        s.save_record([owned_before](UserDataClass& r) {
            r.Set_stageNum(kGiftStage);
            // The second defeat is already in the record, so the window opens on loading and no
            // battle has to be lost first.
            r.UserStageList.push_back(MainScreen::stage_entry(kGiftStage, kGiftDefeats));
            r.currentBowList() = owned_before ? std::vector<int32_t>{0, kGiftBow} : std::vector<int32_t>{0};
        });
        ASSERT_TRUE(s.load());
        ASSERT_TRUE(UIs::instance->giftwindowscript);
        ASSERT_TRUE(gift_window().active_self());
        EXPECT_EQ(UIs::instance->giftwindowscript->bowname_text->text, "Black Bow");
        Raises raises;
        // Subscribed after loading, so raises made while the screen starts up are not counted.
        s.record().bowlistchanged_Event().add(&raises, &Raises::bowlist_changed);
        s.record().selectedBowNumchange_Event().add(&raises, &Raises::selection_changed);
        s.step();
        s.tap_on(gift_ok());
        // The listener is destroyed before the screen, so it has to be detached while it still
        // exists.
        s.record().bowlistchanged_Event().remove(&raises, &Raises::bowlist_changed);
        s.record().selectedBowNumchange_Event().remove(&raises, &Raises::selection_changed);

        EXPECT_FALSE(gift_window().active_self());
        EXPECT_EQ(s.record().currentBowList(), (std::vector<int32_t>{0, kGiftBow}));  // never twice
        // A bow already owned is not selected by the gift: the selection stays at 0, and the
        // archer's sprite below keeps the old bow too.
        EXPECT_EQ(s.record().Get_selectedBowNum(), owned_before ? 0 : kGiftBow);
        EXPECT_EQ(s.gm().currentBowchar->bowspriteren->sprite->path.find("bow_2") != std::string::npos,
                  !owned_before);
        // Zero even when the bow is new: it is put in the list without raising the list's event,
        // so code that must react to a gift has to listen to the selection or read the list again.
        EXPECT_EQ(raises.bowlist, 0);
        EXPECT_EQ(raises.selection, owned_before ? 0 : 1);
        // The gift counts as taken in both cases, which is what keeps the next tap-to-start from
        // offering it.
        EXPECT_TRUE(s.record().get_userdefeateventdata(kGiftStage)->is_activated);
        EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);  // OK started no battle
        s.gm().to_TAPTOSTART();
        EXPECT_FALSE(gift_window().active_self()) << "a taken gift is not offered again";
    }
}

TEST(MainScreenGift, APlayerPastAnUntakenGiftStageIsOfferedItAndADefeatCountPastItIsNot) {
    struct Case {
        int stage, defeats;
        bool offered;
    };
    // Stage 10 with no defeats gets the gift of stage 9 as a catch-up, whatever the count. Still
    // on stage 9, neither 3 defeats nor 1 brings it.
    for (Case c : {Case{kGiftStage + 1, 0, true}, Case{kGiftStage, kGiftDefeats + 1, false},
                   Case{kGiftStage, kGiftDefeats - 1, false}}) {
        MainScreen s;
        s.save_record([c](UserDataClass& r) {
            r.Set_stageNum(c.stage);
            r.UserStageList.push_back(MainScreen::stage_entry(c.stage, c.defeats));
        });
        ASSERT_TRUE(s.load());
        EXPECT_EQ(gift_window().active_self(), c.offered) << c.stage << " " << c.defeats;
    }
}

// A coin held still where it is dropped, so only its own routine moves it.
CoinScript& drop_coin(MainScreen& s, bh::Vec2 at) {
    bh::GameObject& coin = s.h.world.instantiate(s.gm().RealCoinPrefab);
    auto* body = coin.get_component<bh::Rigidbody2D>();
    body->set_gravity_scale(0);
    body->set_velocity({0, 0});
    // Body and transform are both set, so they agree on the start point before the first step.
    body->set_position(at);
    coin.transform().set_position(bh::Vec3(at));
    return *coin.get_component<CoinScript>();
}

TEST(MainScreenCoin, ACoinIsCreditedOnItsFirstGlidingFrameWhenNearItsArcherOrWhenItsArcherIsGone) {
    struct Case {
        const char* name;
        bh::Vec2 offset;        // from the archer
        bool new_tap_to_start;  // during the tumble
        bool credited_at_once;
    };
    // The near offset is sqrt(1.44 + 0.36), about 1.34, inside the 1.5 limit; the far one is about
    // 12.4. The third case uses the far offset too, so only the replaced archer can explain its
    // early credit.
    for (Case c :
         {Case{"far, same archer", {12, -3}, false, false}, Case{"within 1.5", {1.2f, 0.6f}, false, true},
          Case{"archer replaced", {12, -3}, true, true}}) {
        SCOPED_TRACE(c.name);
        MainScreen s;
        ASSERT_TRUE(s.load());
        s.step(5);  // the archer settles on the column
        const bh::Vec2 archer = s.gm().currentMyCharacter->transform().position().xy();
        CoinScript& coin = drop_coin(s, archer + c.offset);
        // The coin is destroyed when it is credited, so from here on it is followed through a Ref
        // and the plain reference is left alone.
        bh::Ref<CoinScript> alive = &coin;
        const double coins = s.record().coin();
        s.step(10);
        // Makes a new archer while the coin is still tumbling, so the one it was dropped for is
        // gone when its glide begins.
        if (c.new_tap_to_start) s.gm().to_TAPTOSTART();
        // The coin losing its rigid marks the start of the glide. The wait stops on that frame, or
        // on the one where the coin vanishes; aliveness is tested first because rigid cannot be
        // read from a destroyed coin.
        ASSERT_TRUE(s.run_until([&] { return !alive || !alive->rigid; }, 200));
        EXPECT_EQ(!alive, c.credited_at_once) << "removed on the first gliding frame";
        EXPECT_EQ(s.record().coin() - coins, c.credited_at_once ? 1 : 0);
        if (!c.credited_at_once) {
            // The far coin still pays, but only on reaching its archer, and exactly 1 in total.
            ASSERT_TRUE(s.run_until([&] { return !alive; }, 200));
            EXPECT_EQ(s.record().coin() - coins, 1);
        }
    }
}

// Beside the gift window's panel and the result panel, on the open battlefield.
constexpr bh::Vec2 kBeside{200, 600};

TEST(MainScreenWindows, ATapBesideTheGiftWindowOrOnTheHudUnderItDoesNothingUntilOkClosesIt) {
    MainScreen s;
    s.save_record([](UserDataClass& r) {
        r.Set_stageNum(kGiftStage);
        r.UserStageList.push_back(MainScreen::stage_entry(kGiftStage, kGiftDefeats));
        // Enough coins for the upgrade, so an unchanged level below means that the press was held
        // back, not that it was too dear.
        r.coin(1e6);
    });
    ASSERT_TRUE(s.load());
    ASSERT_TRUE(gift_window().active_self());
    s.step();
    const int str = s.record().Get_STRlV();
    s.tap(kBeside);
    s.tap_on(s.hud_button("StrUpButton"));
    EXPECT_TRUE(gift_window().active_self());
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_EQ(s.record().Get_STRlV(), str);

    s.tap_on(gift_ok());
    // The same point as before, now with the window closed, which shows that the window alone had
    // stopped the first tap.
    s.tap(kBeside);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::INGAME);  // with the window gone the same tap starts
}

TEST(MainScreenWindows, WhileTheResultPanelIsUpOnlyItsButtonsWork) {
    MainScreen s;
    s.save_record([](UserDataClass& r) { r.coin(1e6); });
    ASSERT_TRUE(s.load());
    s.step();
    s.win_with_flag();
    ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEVICTORY);
    const int str = s.record().Get_STRlV();
    // Read after the win, so anything the victory itself has already paid is part of the baseline.
    const double coins = s.record().coin();
    s.tap_on(s.hud_button("StrUpButton"));
    s.tap(kBeside);
    EXPECT_EQ(s.record().Get_STRlV(), str);
    EXPECT_EQ(s.record().coin(), coins);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEVICTORY);
}

TEST(MainScreenWindows, TheFlagAsksBeforeItWinsAndItsQuestionTakesEveryPress) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.step();
    // The question's object exists while hidden, so one reference serves for the whole test;
    // opening and closing only switch its active state.
    bh::GameObject& question = s.win_question();
    s.tap_on(s.hud_button("VictoryButton"));
    EXPECT_TRUE(question.active_self());
    s.tap(kBeside);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART) << "a tap beside the question starts nothing";
    // This tap works only if the question is still open, so the tap beside it has not dismissed it
    // either.
    s.tap_on(s.win_question("NoButton"));
    EXPECT_FALSE(question.active_self());
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_EQ(s.record().Get_stageNum(), 0);
    s.win_with_flag();
    EXPECT_FALSE(question.active_self());
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::GAMEVICTORY);
    // The stage moves on as soon as the win is confirmed, before the result panel is left.
    EXPECT_EQ(s.record().Get_stageNum(), 1);
}

TEST(MainScreenWindows, APressOnAHudButtonInBattleNeverStartsAnAim) {
    MainScreen s;
    s.save_record([](UserDataClass& r) { r.coin(1e6); });
    ASSERT_TRUE(s.load());
    s.step();
    s.tap(MainScreen::kField);
    ASSERT_EQ(s.gm().Scenestate, SCENE_STATE::INGAME);
    Usercharacter_Controller& input = *Usercharacter_Controller::instance;
    const int str = s.record().Get_STRlV();
    // Press and release are queued separately instead of with tap(), so the controller can be
    // looked at while the button is held.
    s.press(s.centre(s.hud_button("StrUpButton")));
    s.step();
    EXPECT_FALSE(input.isDown);
    EXPECT_FALSE(input.blackcircle->active_self());
    s.release(s.centre(s.hud_button("StrUpButton")));
    s.step();
    EXPECT_EQ(s.record().Get_STRlV(), str + 1);  // the button itself works in battle

    // The counterpart: the same kind of press on open ground does set isDown, so the check above
    // was not passing merely because aiming was off.
    s.press(MainScreen::kField);
    s.step();
    EXPECT_TRUE(input.isDown);  // a press on the battlefield aims
}

TEST(MainScreenAds, TheHudsAdButtonShowsAnInterstitialThatTakesThePresses) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    bh::AdNetwork& ads = *s.h.world.service<bh::AdNetwork>();
    s.step(3);  // the interstitial asked for at start-up has loaded
    // Having an ad loaded shows nothing by itself; the overlay comes up only with the button.
    EXPECT_FALSE(ads.display().overlay_shown());
    s.tap_on(s.hud_button("AdButton"));
    ASSERT_TRUE(ads.display().overlay_shown());
    EXPECT_EQ(ads.display().overlay().kind, bh::AdKind::Interstitial);
    // Without the overlay this tap would start the battle.
    s.tap(MainScreen::kField);
    EXPECT_EQ(s.gm().Scenestate, SCENE_STATE::TAPTOSTART) << "the ad took the tap";
}

}  // namespace

namespace {

TEST(MainScreenBoard, TheColumnAndStageLabelsFollowABoughtLevelAndTheBattle) {
    MainScreen s;
    s.save_record([](UserDataClass& r) {
        r.coin(1000);
        // Stage numbers count from 0 in the record and from 1 on the label, so 2 reads as STAGE 3.
        r.Set_stageNum(2);
    });
    ASSERT_TRUE(s.load());
    s.step();
    const bh::Text& column = *s.hud_button("Board/Column").get_component<bh::Text>();
    const bh::Text& stage = *s.h.world.find("UI_TAPTOSTART")
                                 ->transform()
                                 .find("Stage")
                                 ->game_object()
                                 .get_component<content::StageLabel>()
                                 ->text;
    EXPECT_EQ(column.text, "Column Lv.1  HP 10");
    EXPECT_EQ(stage.text, "STAGE 3");
    s.tap_on(s.hud_button("ColumnUpButton"));
    s.step();
    // Outside battle the label gives one number, the full HP of that level, taken here from the
    // game's own formula so that the test follows a change of it.
    EXPECT_EQ(column.text, "Column Lv.2  HP " + std::to_string(GameManager::column_hp_at(2)));
    // The record is changed directly, with no battle won, and the label has to follow within one
    // step.
    s.record().Set_stageNum(3);
    s.step();
    EXPECT_EQ(stage.text, "STAGE 4");
    s.start_battle();
    s.step();
    Column_Script& c = *s.gm().columnScript;
    EXPECT_EQ(column.text,
              "Column Lv.2  HP " + std::to_string(c.CurrentHp) + "/" + std::to_string(c.TotalHp));
    // Lowers the HP without going through TakeDamage, so the label has to show the column's
    // current value even when no hit was reported.
    c.CurrentHp -= 1;
    s.step();
    EXPECT_EQ(column.text,
              "Column Lv.2  HP " + std::to_string(c.CurrentHp) + "/" + std::to_string(c.TotalHp));
}

}  // namespace
