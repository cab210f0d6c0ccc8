// Every text on the main screen and in the shop stays on one line in its place, in each language
// the game speaks, measured in the face the game draws with: the places are sized for the longest
// translation, and this is where a new translation that does not fit shows up.
#include <gtest/gtest.h>

#include <string>

#include "app/Language.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/data/UserDataClass.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/screens/ShopManager.h"
#include "game/screens/Shop_Buywindow.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "tests/content/GameSceneHarness.h"
#include "tests/support/Language.h"
#include "tests/support/TextFit.h"

namespace {

/// Checks every shown text of the world that has words.
int expect_every_text_fits(bh::World& world, test_support::TextFit& fit) {
    int checked = 0;
    world.for_each_object([&](bh::GameObject& o) {
        const bh::Text* text = o.get_component<bh::Text>();
        if (!text || text->text.empty() || !o.active_in_hierarchy() || !o.get_component<bh::RectTransform>())
            return;
        SCOPED_TRACE(o.name());
        fit.expect_one_line(*text);
        ++checked;
    });
    return checked;
}

/// The object of that name, shown or hidden.
bh::GameObject* find_any(bh::World& world, std::string_view name) {
    bh::GameObject* found = nullptr;
    world.for_each_object([&](bh::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

class TextPlaces : public ::testing::TestWithParam<std::string_view> {};

TEST_P(TextPlaces, EveryTextOfTheMainScreenAndTheShopFitsOnOneLine) {
    test_support::InLanguage language{std::string(GetParam())};
    test_support::TextFit fit;
    content_tests::GameSceneHarness h;
    ASSERT_TRUE(h.load());
    h.world.step();
    h.world.step();
    // Long numbers where numbers go: a late stage, a rich and strong player, a fight in progress.
    UserDataClass& rec = *Savedatamanager::instance->Userdata;
    rec.coin(123456789);
    rec.Set_stageNum(48);
    rec.Set_STRlV(999);
    rec.Set_CastlelV(99);
    h.world.step();
    h.world.step();
    EXPECT_GT(expect_every_text_fits(h.world, fit), 20);
    // The windows, one at a time.
    for (const char* window : {"WinConfirm", "GiftWindow"}) {
        bh::GameObject* o = find_any(h.world, window);
        ASSERT_TRUE(o) << window;
        o->set_active(true);
        h.world.step();
        h.world.step();
        expect_every_text_fits(h.world, fit);
        o->set_active(false);
    }
    UIs::instance->giftwindowscript->register_(5, {});
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);
    UIs::instance->giftwindowscript->okonclick();

    for (const char* alarm : {"LAST STAGE!", "Impossible", "You watched an ad"}) {
        UIs::instance->create_alarmtext(bh::tr(alarm));
        h.world.step();
        h.world.step();
    }
    UIs::instance->create_alarmtext(bh::format_text(bh::tr("Open At STAGE {0}"), {"50"}));
    // The row after the last stage: the end of the road in the title.
    for (const auto& row : ERDTable_Manager::instance->stageTable->param)
        if (row.isLast) rec.Set_stageNum(row.stageNum);
    GameManager::instance->to_TAPTOSTART();
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);
    rec.Set_stageNum(48);
    GameManager::instance->to_GameVictory();
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);
    GameManager::instance->to_TAPTOSTART();
    GameManager::instance->to_INGAME();
    h.world.step();
    h.world.step();
    GameManager::instance->to_GAMEOVER();
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);

    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    h.world.step();
    h.world.step();
    EXPECT_GT(expect_every_text_fits(h.world, fit), 20);
    ShopManager& shop = *ShopManager::instance;
    shop.shop_buywindow->register_(5);
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);
    shop.shop_buywindow->game_object().set_active(false);
    shop.coinshopui->game_object().set_active(true);
    h.world.step();
    h.world.step();
    expect_every_text_fits(h.world, fit);
}

TEST_P(TextPlaces, EveryTextOfTheSideModesFitsOnOneLine) {
    test_support::InLanguage language{std::string(GetParam())};
    test_support::TextFit fit;
    content_tests::GameSceneHarness h;
    for (const char* screen : {"ModeListScene", "BasketballScene", "BowDuelScene", "FlightScene"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(h.world.load_scene_now(screen));
        h.world.step();
        h.world.step();
        EXPECT_GT(expect_every_text_fits(h.world, fit), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TextPlaces,
                         ::testing::ValuesIn(app::kLanguages.begin(), app::kLanguages.end()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
