// The main screen's HUD on the real main screen: level purchases and their prices, the refresh
// order, the markers, the victory button, and the subscriptions across a trip to the shop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/views/UpgradePriceLabel.h"
#include "game/battle/BattleCommon.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/common/NumberText.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "game/data/stage_Table.h"
#include "game/screens/UI_Manager.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "tests/content/GameSceneHarness.h"
#include "tests/support/TextFit.h"

namespace {

using content_tests::GameSceneHarness;
using content_tests::subscriptions_of;

using IconButton = bh::Ref<bh::Button> content::HudHandles::*;
using Upgrade = content::UpgradeButton content::HudHandles::*;
constexpr Upgrade kStrUp = &content::HudHandles::str_up;
constexpr Upgrade kColumnUp = &content::HudHandles::column_up;

/// The main screen with a trace, its HUD and the record at hand.
struct Hud {
    std::string trace_path;
    GameSceneHarness h;
    UI_Manager* hud = nullptr;
    UserDataClass* rec = nullptr;

    Hud()
        : trace_path((std::filesystem::temp_directory_path() /
                      ("bowhold-hud-" + std::to_string(::getpid()) + "-" + std::to_string(next()) + ".jsonl"))
                         .string()),
          h(1, false, trace_path) {
        EXPECT_TRUE(h.load());
        h.world.step();
        hud = the_hud();
        rec = Savedatamanager::instance->Userdata.get();
    }
    ~Hud() { std::filesystem::remove(trace_path); }

    static int next() {
        static int n = 0;
        return n++;
    }
    /// What the main screen's build handed back for its HUD.
    const content::HudHandles& handles() {
        const auto* screen = content::published<content::GameSceneHandles>(h.world);
        EXPECT_TRUE(screen);
        return screen->hud;
    }
    UI_Manager* the_hud() { return handles().manager.get(); }
    /// Replaces the ability table with rows of these prices (level 1, 2, ...), each dealing 10 x level.
    void prices(const std::vector<double>& upgradeCoin) {
        auto t = std::make_shared<Per_AbilityLv>();
        for (size_t i = 0; i < upgradeCoin.size(); ++i) {
            Per_AbilityLv::Param p;
            p.level = static_cast<int32_t>(i + 1);
            p.STR_Value = 10.0 * static_cast<double>(i + 1);
            p.upgradeCoin = upgradeCoin[i];
            t->param.push_back(p);
        }
        ERDTable_Manager::instance->per_abilitylv_Table = t;
    }
    void click(IconButton button) { (handles().*button)->click(); }
    void click(Upgrade upgrade) { (handles().*upgrade).button->click(); }
    void win_with_flag() {
        click(&content::HudHandles::victory);
        click(&content::HudHandles::victory_yes);
    }
    std::string price(Upgrade upgrade) {
        h.world.step();  // the price labels follow the record every frame
        return (handles().*upgrade).price->text;
    }
    std::vector<std::string> events(const std::string& name) {
        h.trace->close();
        std::ifstream in(trace_path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            if (l.find("\"event\":\"" + name + "\"") != std::string::npos) out.push_back(l);
        return out;
    }
};

TEST(Hud, NewRecordShowsStageZeroLevelOneAndTheFirstRowsDamage) {
    Hud t;
    ASSERT_TRUE(t.hud);
    EXPECT_EQ(t.hud->stageText->text, "cleared: 0");
    EXPECT_EQ(t.hud->STRlV_TEXT->text, "1");
    EXPECT_EQ(t.hud->dmg_text->text, "10");  // STR_Value of the first ability row
    EXPECT_EQ(t.hud->CoinText->text, "0");
    EXPECT_FALSE(t.hud->newbowObj->active_self()) << "bow 1 costs 40";
    EXPECT_EQ(t.price(kStrUp), "2");  // upgradeCoin of the first ability row
}

TEST(Hud, PurchasesChargeTheRowOfTheLevelBeingLeft) {
    struct Case {
        Upgrade button;
        double coins, upgradeCoin;
        double coins_after;
        int32_t level_after;
    };
    const Case cases[] = {
        {kStrUp, 100, 100, 0, 2},
        {kStrUp, 99, 100, 99, 1},       // short of the price: nothing happens
        {kStrUp, 100, 40.5, 59, 2},     // the exact price, the rest rounded down
        {kColumnUp, 100, 40.5, 60, 2},  // the price cut to a whole number
        {kColumnUp, 40, 40.5, 40, 1},   // affordability compares the exact price
        // A late column price beyond 32 bits is charged, not wrapped into a gift.
        {kColumnUp, 5e9, 3e9 + 0.5, 2e9, 2},
    };
    for (const Case& c : cases) {
        const bool str = c.button == kStrUp;
        SCOPED_TRACE(std::string(str ? "STR" : "column") + " " + std::to_string(c.coins) + " / " +
                     std::to_string(c.upgradeCoin));
        Hud t;
        t.prices({c.upgradeCoin, 1000, 1000});
        t.rec->coin(c.coins);
        t.click(c.button);
        EXPECT_EQ(t.rec->coin(), c.coins_after);
        EXPECT_EQ(str ? t.rec->Get_STRlV() : t.rec->Get_CastlelV(), c.level_after);
        EXPECT_EQ(str ? t.rec->Get_CastlelV() : t.rec->Get_STRlV(), 1) << "the other level stays";
        EXPECT_EQ(t.hud->CoinText->text, game_common::double_text(c.coins_after));
        auto bought = t.events("level_bought");
        if (c.level_after == 1) {
            EXPECT_TRUE(bought.empty());
        } else {
            ASSERT_EQ(bought.size(), 1u);
            const std::string kind = str ? "STR" : "castle";
            char coins[40];
            std::snprintf(coins, sizeof coins, "%.0f}", c.coins_after);
            EXPECT_NE(bought[0].find("\"kind\":\"" + kind + "\",\"level\":2,\"coins\":" + coins),
                      std::string::npos)
                << bought[0];
        }
    }
}

TEST(Hud, PurchaseShowsCoinsFirstAndTheLevelAndDamageSecond) {
    Hud t;
    t.prices({100, 1000, 1000});
    t.rec->coin(100);
    // Probes subscribed after the HUD see what the HUD has shown by the time each holder is raised.
    struct Probe {
        Hud* t;
        std::vector<std::string> seen;
        void snap(const char* holder) {
            seen.push_back(std::string(holder) + ": " + t->hud->CoinText->text + " / " +
                           t->hud->STRlV_TEXT->text + " / " + t->hud->dmg_text->text);
        }
        void coin() { snap("coin"); }
        void str() { snap("STR"); }
    } probe{&t, {}};
    t.rec->coinevent().add(&probe, &Probe::coin);
    t.rec->STRlVchange_Event().add(&probe, &Probe::str);
    t.click(kStrUp);
    t.rec->coinevent().remove(&probe, &Probe::coin);
    t.rec->STRlVchange_Event().remove(&probe, &Probe::str);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"coin: 0 / 1 / 10", "STR: 0 / 2 / 20"}));
}

TEST(Hud, TopLevelShowsMaxAndRefuses) {
    Hud t;
    t.prices({5, 7});  // levels 1 and 2: level 2 is the top, there is nothing above it to buy
    t.rec->coin(1000);
    t.rec->Set_STRlV(2);
    t.rec->Set_CastlelV(2);
    EXPECT_EQ(t.price(kStrUp), "MAX");
    EXPECT_EQ(t.price(kColumnUp), "MAX");
    t.click(kStrUp);
    t.click(kColumnUp);
    EXPECT_EQ(t.rec->coin(), 1000);
    EXPECT_EQ(t.rec->Get_STRlV(), 2);
    EXPECT_EQ(t.rec->Get_CastlelV(), 2);
    EXPECT_EQ(t.hud->dmg_text->text, "20") << "the level never leaves the table";
    // A level already past the table (EXP can carry it there) is refused the same way.
    t.rec->Set_STRlV(9);
    t.click(kStrUp);
    EXPECT_EQ(t.rec->Get_STRlV(), 9);
    EXPECT_TRUE(t.events("level_bought").empty());
}

TEST(Hud, UpgradePricesShowTheShortFormRoundedUpOnOneLine) {
    struct Case {
        double upgradeCoin;
        const char* text;
    };
    // Early prices, a thousand-odd, and the late ones that once printed as "2.872e+30".
    const Case cases[] = {{1, "1"},         {40.5, "41"},     {999.5, "1b"},
                          {123456, "124b"}, {2.872e30, "3k"}, {1.7e308, "170zzzy"}};
    test_support::TextFit fit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgradeCoin);
        Hud t;
        t.prices({c.upgradeCoin, 1, 1});
        for (Upgrade upgrade : {kStrUp, kColumnUp}) {
            EXPECT_EQ(t.price(upgrade), c.text);
            fit.expect_one_line(*(t.handles().*upgrade).price);
        }
    }
}

TEST(Hud, AnUpgradeOutOfReachIsDrawnDimmedUntilTheCoinsSuffice) {
    Hud t;
    t.prices({5, 7, 9});
    for (Upgrade upgrade : {kStrUp, kColumnUp}) {
        const bh::Image& face = *(t.handles().*upgrade).button->game_object().get_component<bh::Image>();
        t.rec->coin(4);
        t.price(upgrade);
        EXPECT_EQ(face.color, content::UpgradePriceLabel::kDimmed);
        t.click(upgrade);
        EXPECT_EQ(t.rec->coin(), 4) << "a tap out of reach still does nothing";
        t.rec->coin(5);
        t.price(upgrade);
        EXPECT_EQ(face.color, bh::Color(1, 1, 1, 1)) << "bright again once the coins are enough";
    }
}

TEST(Hud, UpgradePriceIsWrittenAgainOnlyWhenItChanges) {
    Hud t;
    t.prices({5, 7, 9});
    bh::Text& label = *t.handles().str_up.price;
    EXPECT_EQ(t.price(kStrUp), "5");
    label.text = "untouched";
    t.rec->coin(3);  // the tint follows the coins; the words wait for a new price
    EXPECT_EQ(t.price(kStrUp), "untouched");
    t.rec->Set_STRlV(2);
    EXPECT_EQ(t.price(kStrUp), "7");
    t.rec->Set_STRlV(3);
    EXPECT_EQ(t.price(kStrUp), "MAX");
}

TEST(Hud, NewBowMarkerCountsAGiftOnlyBowNotOwned) {
    Hud t;
    // Every bow but the thunder bow (5), which only a run of defeats gives, costing 50000 in the table.
    auto& bows = t.rec->currentBowList();
    bows = {0, 1, 2, 3, 4};
    t.rec->coin(49999);
    EXPECT_FALSE(t.hud->newbowObj->active_self());
    t.rec->coin(50000);
    EXPECT_TRUE(t.hud->newbowObj->active_self());
    t.rec->addBow(5);
    t.rec->coin(50000);
    EXPECT_FALSE(t.hud->newbowObj->active_self()) << "owned now";
    // A cheaper bow not owned shows it, and falling below its price hides it again.
    bows = {0, 2, 3, 4, 5};
    t.rec->coin(40);
    EXPECT_TRUE(t.hud->newbowObj->active_self());
    t.rec->coin(39);
    EXPECT_FALSE(t.hud->newbowObj->active_self());
}

TEST(Hud, SwitchMarkers) {
    Hud t;
    struct Case {
        bool music_off, effects_off;
        bool bgmoff_shown, effectoff_shown;
    };
    for (const Case& c :
         {Case{true, false, true, true}, Case{false, true, false, false}, Case{false, false, false, true}}) {
        t.rec->Set_is_BgmSoundoff(c.music_off);
        t.rec->Set_is_EffectSoundoff(c.effects_off);
        EXPECT_EQ(t.hud->bgmoff->active_self(), c.bgmoff_shown);
        EXPECT_EQ(t.hud->effectoff->active_self(), c.effectoff_shown);
    }
    t.click(&content::HudHandles::music);
    t.click(&content::HudHandles::effect_sound);
    EXPECT_TRUE(t.rec->Get_is_BgmSoundoff());
    EXPECT_TRUE(t.rec->Get_is_EffectSoundoff());
}

TEST(Hud, VictoryButtonWinsAndSetsTheNextStagesStartLevel) {
    Hud t;
    t.win_with_flag();
    EXPECT_EQ(GameManager::instance->Scenestate, SCENE_STATE::GAMEVICTORY);
    EXPECT_EQ(t.rec->Get_stageNum(), 1);
    const int32_t start = game_common::stage_row(1)->startSTRlv;
    EXPECT_GT(start, 1);
    EXPECT_EQ(t.rec->Get_STRlV(), start);
    EXPECT_EQ(t.hud->stageText->text, "cleared: 1");
    EXPECT_EQ(t.hud->STRlV_TEXT->text, std::to_string(start));
    // Pressed again while won: the stage stays, the level is set from the same row.
    t.rec->Set_STRlV(30);
    t.win_with_flag();
    EXPECT_EQ(t.rec->Get_stageNum(), 1);
    EXPECT_EQ(t.rec->Get_STRlV(), start);
}

TEST(Hud, VictoryButtonOnTheLastStageIsRefused) {
    Hud t;
    int32_t last = -1;
    for (const auto& row : ERDTable_Manager::instance->stageTable->param)
        if (row.isLast) last = row.stageNum;
    ASSERT_GE(last, 0);
    t.rec->Set_stageNum(last);
    t.rec->Set_STRlV(7);
    GameManager::instance->to_TAPTOSTART();
    t.win_with_flag();
    EXPECT_EQ(t.rec->Get_stageNum(), last) << "the record never points past the stage table";
    EXPECT_EQ(t.rec->Get_STRlV(), 7);
    EXPECT_EQ(GameManager::instance->Scenestate, SCENE_STATE::TAPTOSTART);
    EXPECT_TRUE(UIs::instance->Temptext_Parent_Obj->transform().child_count() > 0) << "LAST STAGE! is shown";
}

TEST(Hud, ATripToTheShopLeavesNoCallbackOfTheOldHud) {
    Hud t;
    UserDataClass& rec = *t.rec;
    auto holders = [&rec] {
        return std::vector<eventclass*>{&rec.coinevent(), &rec.STRlVchange_Event(),
                                        &rec.stageNumchange_Event(), &rec.is_BgmSoundoffchange_Event(),
                                        &rec.is_EffectSoundoffchange_Event()};
    };
    for (eventclass* e : holders()) EXPECT_EQ(subscriptions_of(*e, t.hud), 1);
    const UI_Manager* old = t.hud;
    t.click(&content::HudHandles::shop);
    t.h.world.step();  // the load happens at the end of the frame
    ASSERT_EQ(t.h.world.current_scene().name(), "CharacterShopScene");
    for (eventclass* e : holders()) EXPECT_EQ(subscriptions_of(*e, old), 0);
    ASSERT_TRUE(t.h.world.load_scene_now("GameScene"));
    UI_Manager* fresh = t.the_hud();
    ASSERT_TRUE(fresh);
    for (eventclass* e : holders()) {
        // A new HUD may sit at the old one's address; either way exactly one entry is live.
        EXPECT_EQ(subscriptions_of(*e, fresh), 1);
        if (fresh != old) {
            EXPECT_EQ(subscriptions_of(*e, old), 0);
        }
    }
    rec.coin(12345);
    EXPECT_EQ(fresh->CoinText->text, "12345");
}

}  // namespace
