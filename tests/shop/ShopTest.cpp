// The bow shop on its real screen: buying, refusing, gift-only bows, selection, the carousel's
// scaling, and the way there and back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/StoreOption.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/ShopScene.h"
#include "content/views/OfferedBowView.h"
#include "content/views/PreviousBowButton.h"
#include "game/battle/UIs.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/monetisation/InAppManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/ShopManager.h"
#include "game/screens/Shop_Buywindow.h"
#include "game/screens/UI_Manager.h"
#include "platform/input/InputScript.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/content/GameSceneHarness.h"
#include "tests/support/TextFit.h"

namespace {

using content_tests::GameSceneHarness;

// Shipped bows: 1 "Cool Bow" costs 40; 2 is given at stage 9 (shown as stage 10), 5 at stage 299.
constexpr int kCoolBow = 1;
// The purchase tests start with this many coins and with one fewer, so both sides of the check for
// enough coins are covered. It has to equal the Cost of bow 1 in the bow table.
constexpr int kCoolBowCost = 40;
constexpr int kGiftBow = 2;

// A real shop screen with its record, built inside the test body so that a test can pass its own
// change to the record. Its accessors go through the managers' static instances, so they follow
// whatever the current world holds.
struct ShopScreen {
    // Declared before `h` because members are initialised in declaration order and `h` takes this
    // path. The process id keeps test programs that run at the same time from sharing a file.
    std::string trace_path =
        (std::filesystem::temp_directory_path() / ("bowhold-shop-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    GameSceneHarness h{1, false, trace_path};

    /// Opens the shop from the main screen, after `prepare` changed the record there.
    explicit ShopScreen(const std::function<void(UserDataClass&)>& prepare = {}) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and gtest
        // does not allow that in a constructor.
        EXPECT_TRUE(h.load());
        h.world.step();
        // By now the main screen has made the save manager, so `record()` has something to refer
        // to, and the shop is not built yet, so it opens on the changed values. The test for an
        // empty function is needed because calling one throws.
        if (prepare) prepare(record());
        EXPECT_TRUE(h.world.load_scene_now("CharacterShopScene"));
        h.world.step();
    }
    ~ShopScreen() { std::filesystem::remove(trace_path); }

    UserDataClass& record() { return *Savedatamanager::instance->Userdata; }
    ShopManager& shop() { return *ShopManager::instance; }
    Shop_Buywindow& window() { return *shop().shop_buywindow; }
    // An unset reference counts as not shown. For a set one this looks at the object's own flag,
    // not at whether its parents are active.
    bool shown(const bh::Ref<bh::GameObject>& o) { return o && o->active_self(); }
    bool coin_packs_shown() { return shop().coinshopui->game_object().active_self(); }
    /// The newest alarm text on screen, or "".
    std::string last_alarm() {
        bh::Transform& parent = UIs::instance->Temptext_Parent_Obj->transform();
        if (parent.child_count() == 0) return "";
        // A new alarm is expected as the last child of the parent, with its text on that child's
        // first child.
        bh::Transform* label = parent.child(parent.child_count() - 1)->child(0);
        return label->game_object().get_component<bh::Text>()->text;
    }
    // Closes the trace before reading it so that buffered lines reach the file; call it after the
    // last action whose events matter. Returned lines start at `,"event"`, which leaves the fields
    // before it out of the comparison. The event therefore must not be the first field of a line,
    // or `substr` would throw.
    std::vector<std::string> trace_lines(const std::string& event) {
        h.trace->close();
        std::ifstream in(trace_path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            if (l.find("\"event\":\"" + event + "\"") != std::string::npos)
                out.push_back(l.substr(l.find(",\"event\"")));
        return out;
    }
};

// The boundary case: 40 coins against a cost of 40 must be enough and leave 0.
TEST(BowShop, BuyingWithExactlyTheCostOwnsAndSelectsTheBow) {
    ShopScreen s([](UserDataClass& r) { r.coin(kCoolBowCost); });
    ShopManager& shop = s.shop();
    ASSERT_TRUE(s.shown(shop.LockobjList[kCoolBow]));

    // Pressing a locked bow that is for sale only opens the question; coins and ownership change
    // at `yes_onclick`.
    shop.bow_Onclick(kCoolBow);
    ASSERT_TRUE(s.window().game_object().active_self());
    EXPECT_EQ(s.window().cointext->text, "40");
    EXPECT_EQ(s.window().bowNum, kCoolBow);

    s.window().yes_onclick();
    EXPECT_EQ(s.record().coin(), 0);
    // Read without a world step after the purchase, so the label has to follow the record at once.
    EXPECT_EQ(shop.coin_text->text, "0");
    EXPECT_EQ(s.record().Get_selectedBowNum(), kCoolBow);
    EXPECT_FALSE(s.shown(shop.LockobjList[kCoolBow]));
    EXPECT_TRUE(shop.selectedTransList[kCoolBow]->game_object().active_self());
    EXPECT_FALSE(shop.selectedTransList[0]->game_object().active_self());
    EXPECT_FALSE(s.shown(shop.CharacterCostinfoObj)) << "an owned bow shows no price";
    EXPECT_EQ(shop.Character_Nametext->text, "Cool Bow");
    EXPECT_FALSE(s.window().game_object().active_self());
    EXPECT_FALSE(s.coin_packs_shown());
    // Comparing the full list also proves that the purchase was traced once, and that `coins` is
    // the balance after paying, 0 and not 40.
    EXPECT_EQ(s.trace_lines("bow_bought"),
              std::vector<std::string>{",\"event\":\"bow_bought\",\"bowNum\":1,\"coins\":0}"});
}

// The other side of the boundary: 39 coins against 40. The refusal must leave the balance, the
// owned bows and the selection as they were.
TEST(BowShop, OneCoinTooFewRocksTheCoinsAndOpensTheCoinPacks) {
    ShopScreen s([](UserDataClass& r) { r.coin(kCoolBowCost - 1); });
    s.shop().bow_Onclick(kCoolBow);
    s.window().yes_onclick();
    EXPECT_EQ(s.record().coin(), kCoolBowCost - 1);
    // A new record owns bow 0 alone, so this list means that nothing was added.
    EXPECT_EQ(s.record().currentBowList(), std::vector<int32_t>{0});
    EXPECT_EQ(s.record().Get_selectedBowNum(), 0);
    EXPECT_TRUE(s.shop().coinrockanimator->was_triggered("rock"));
    EXPECT_TRUE(s.coin_packs_shown());
    // The buy window closes on a refused purchase too, which leaves the coin packs as the open
    // window.
    EXPECT_FALSE(s.window().game_object().active_self());
    EXPECT_TRUE(s.shown(s.shop().CharacterCostinfoObj)) << "the bow is still for sale";
    EXPECT_TRUE(s.trace_lines("bow_bought").empty());
}

TEST(BowShop, NoClosesTheWindowWithoutBuying) {
    // More than the cost, so what prevents the purchase here is the answer and not the balance.
    ShopScreen s([](UserDataClass& r) { r.coin(1000); });
    s.shop().bow_Onclick(kCoolBow);
    s.window().no_onclick();
    EXPECT_FALSE(s.window().game_object().active_self());
    EXPECT_EQ(s.record().coin(), 1000);
    EXPECT_EQ(s.record().currentBowList(), std::vector<int32_t>{0});
}

TEST(BowShop, PressingAnOwnedBowSelectsItAndKeepsTheCoins) {
    ShopScreen s([](UserDataClass& r) {
        r.coin(77);
        // Bow 2 is a gift-only bow; once it is in the record, pressing it selects it like other
        // owned bows and opens no window.
        r.addBow(2);
    });
    s.shop().bow_Onclick(2);
    EXPECT_EQ(s.record().Get_selectedBowNum(), 2);
    EXPECT_EQ(s.record().coin(), 77);
    EXPECT_TRUE(s.shop().selectedTransList[2]->game_object().active_self());
    EXPECT_FALSE(s.shop().selectedTransList[0]->game_object().active_self());
    EXPECT_FALSE(s.window().game_object().active_self());
    EXPECT_EQ(s.trace_lines("bow_selected"),
              std::vector<std::string>{",\"event\":\"bow_selected\",\"bowNum\":2}"});
}

TEST(BowShop, GiftOnlyBowsShowTheirStageAndCannotBeBought) {
    // A million coins, so that a refusal cannot come from the price.
    ShopScreen s([](UserDataClass& r) { r.coin(1e6); });
    ShopManager& shop = s.shop();
    EXPECT_TRUE(s.shown(shop.eventbow_block_objlist[kGiftBow]));
    // The label counts stages from one while the table counts from zero: 9 becomes "STAGE 10", and
    // 299 for bow 5 becomes "STAGE 300".
    EXPECT_EQ(shop.eventbow_stage_textlist[kGiftBow]->text, "STAGE 10");
    EXPECT_EQ(shop.eventbow_stage_textlist[5]->text, "STAGE 300");
    EXPECT_FALSE(s.shown(shop.eventbow_block_objlist[kCoolBow])) << "a buyable bow has no gift overlay";

    shop.bow_Onclick(kGiftBow);
    EXPECT_EQ(s.last_alarm(), "Open At STAGE 10");
    EXPECT_FALSE(s.window().game_object().active_self());
    EXPECT_EQ(s.record().coin(), 1e6);
    // Called directly so that the price panel is checked for this bow whichever one the carousel
    // has in the middle.
    shop.set_charactercost_display(kGiftBow);
    EXPECT_FALSE(s.shown(shop.CharacterCostinfoObj)) << "a gift-only bow has no price";
}

TEST(BowShop, EveryBowsPriceIsItsCostInDigitsOnOneLine) {
    ShopScreen s;
    test_support::TextFit fit;
    // The expected text comes from the table itself, so a row added later is checked too,
    // including whether its price still fits on one line.
    for (const auto& row : ERDTable_Manager::instance->per_bowtable->param) {
        SCOPED_TRACE(row.Name);
        s.shop().set_charactercost_display(row.bowNum);
        // Fills the window without going through `bow_Onclick`, which would refuse gift-only bows
        // and select owned ones instead of showing a price.
        s.window().register_(row.bowNum);
        s.h.world.step();
        EXPECT_EQ(s.shop().Character_CoinText->text, std::to_string(row.Cost));
        fit.expect_one_line(*s.shop().Character_CoinText);
        EXPECT_NE(s.window().cointext->text.find(std::to_string(row.Cost)), std::string::npos);
        fit.expect_one_line(*s.window().cointext);
    }
}

TEST(BowShop, OpensOnTheBowInUseAndBringsEveryTappedCardToTheMiddle) {
    ShopScreen s([](UserDataClass& r) {
        r.addBow(2);
        r.addBow(3);
        r.Set_selectedBowNum(3);
    });
    ShopManager& shop = s.shop();
    // The middle of the carousel is x = 0 in world coordinates; less than one unit away counts as
    // centred.
    auto centred = [&](int bow) {
        return std::fabs(shop.CharacterTransList[static_cast<size_t>(bow)]->transform().position().x) < 1;
    };
    for (int i = 0; i < 3; ++i) s.h.world.step();
    EXPECT_EQ(shop.DisplayBowNum, 3);
    EXPECT_EQ(shop.Character_Nametext->text, "Fire Bow");
    EXPECT_TRUE(centred(3));
    const auto* handles = content::published<content::ShopSceneHandles>(s.h.world);
    ASSERT_TRUE(handles);
    // An owned bow three cards away is selected and glides in; a locked one at the edge too.
    for (int bow : {0, 5}) {
        SCOPED_TRACE(bow);
        // Goes through the card's button, so its wiring to the manager is tested as well.
        handles->bows[static_cast<size_t>(bow)]->click();
        // The card may glide for up to 60 frames; the loop ends early once it has arrived.
        for (int i = 0; i < 60 && !centred(bow); ++i) s.h.world.step();
        EXPECT_TRUE(centred(bow));
        // `DisplayBowNum` is worked out from the card positions during a frame, so one more frame
        // runs after the card has arrived.
        s.h.world.step();
        EXPECT_EQ(shop.DisplayBowNum, bow) << "the info panel describes the bow just tapped";
    }
    // Bow 0 is owned, so tapping it replaced bow 3 as the selection. Bow 5 was tapped afterwards
    // but is locked, so it was centred without being selected.
    EXPECT_EQ(s.record().Get_selectedBowNum(), 0);
}

TEST(BowShop, TheBuyWindowSetsTheOfferBesideTheBowInUse) {
    // One comparison: the bow in use, the bow offered, the two stats as the window prints them,
    // and whether the offer is the stronger one. In both rows tension and speed change in the same
    // direction, so a single flag serves both colours.
    struct Case {
        int in_use, offered;
        const char *tension_now, *tension_new, *speed_now, *speed_new;
        bool better;
    };
    // The gift bow (4 / 3) against the Cool Bow (3 / 1), and the Wooden Bow (1 / 0) against the Fire
    // Bow (5 / 6).
    for (const Case& c :
         {Case{kGiftBow, kCoolBow, "4", "3", "3", "1", false}, Case{0, 3, "1", "5", "0", "6", true}}) {
        SCOPED_TRACE(c.in_use);
        ShopScreen s([&c](UserDataClass& r) {
            r.addBow(c.in_use);
            r.Set_selectedBowNum(c.in_use);
        });
        // The record has no coins here, and the window still opens: the balance matters when the
        // player says yes.
        s.shop().bow_Onclick(c.offered);
        s.h.world.step();
        auto* view = s.window().game_object().get_component<content::OfferedBowView>();
        ASSERT_TRUE(view && view->tension.offered && view->speed.offered);
        EXPECT_EQ(view->tension.in_use->text, c.tension_now);
        EXPECT_EQ(view->tension.offered->text, c.tension_new);
        EXPECT_EQ(view->speed.in_use->text, c.speed_now);
        EXPECT_EQ(view->speed.offered->text, c.speed_new);
        // Green for more, red for less: the two never look alike.
        const bh::Color tint = view->tension.offered->color;
        // Comparing the two truth values checks both directions: going from 4 to 3 must not be
        // greener than red, and going from 1 to 5 must be.
        EXPECT_EQ(tint.g > tint.r, c.better);
        EXPECT_EQ(view->speed.offered->color.g > view->speed.offered->color.r, c.better);
    }
}

TEST(BowShop, APurchaseOffersTheBowItReplacedBackInOneTap) {
    ShopScreen s([](UserDataClass& r) {
        r.coin(1000);
        r.addBow(kGiftBow);
        r.Set_selectedBowNum(kGiftBow);
    });
    // The button component is found even while its `offer` object is inactive, so the same pointer
    // serves before and after the purchase.
    auto* back = s.h.world.find_object_of_type<content::PreviousBowButton>();
    ASSERT_TRUE(back && back->offer);
    EXPECT_FALSE(back->offer->active_self()) << "nothing was replaced yet";
    s.shop().bow_Onclick(3);  // the Fire Bow, 600 coins
    s.h.world.step();
    s.window().yes_onclick();
    s.h.world.step();
    ASSERT_EQ(s.record().Get_selectedBowNum(), 3);
    ASSERT_TRUE(back->offer->active_self());
    EXPECT_EQ(back->label->text, "Back to Black Bow");
    back->offer->get_component<bh::Button>()->click();
    s.h.world.step();
    EXPECT_EQ(s.record().Get_selectedBowNum(), kGiftBow);
    // Going back uses the offer up; it does not turn round and offer bow 3 again.
    EXPECT_FALSE(back->offer->active_self());
    // 1000 coins less 600 for the Fire Bow leaves 400, and the way back leaves that balance alone.
    EXPECT_EQ(s.record().coin(), 400) << "going back costs nothing";
}

TEST(BowShop, AnOwnedGiftBowHasNoOverlay) {
    ShopScreen s([](UserDataClass& r) { r.addBow(kGiftBow); });
    EXPECT_FALSE(s.shown(s.shop().eventbow_block_objlist[kGiftBow]));
    // Bow 5 is not owned and serves as the control: owning one gift bow must not clear the overlay
    // of another.
    EXPECT_TRUE(s.shown(s.shop().eventbow_block_objlist[5]));
}

TEST(BowShop, TheRewardOfferFollowsTheCooldown) {
    ShopScreen s;
    ShopManager& shop = s.shop();
    EXPECT_EQ(shop.Coinrewardtext->text, "30");
    // The chain stops at the first null reference, so a missing manager or ad fails the assertion
    // instead of crashing the test.
    ASSERT_TRUE(AdManager::instance && AdManager::instance->rewardAd &&
                AdManager::instance->rewardAd->is_loaded());
    EXPECT_TRUE(s.shown(shop.CoinRewardObj)) << "the video loaded on the main screen is offered here";

    s.record().Set_left_rewardad_time(180);
    // No world step since the cooldown was set, so the offer must react to the record's change
    // itself and not to the next frame.
    EXPECT_FALSE(s.shown(shop.CoinRewardObj));
    // Calls the handler although its offer is hidden, to show that it checks the cooldown on its
    // own: the player gets an alarm and no coins.
    shop.rewardbtn_onclick();
    EXPECT_EQ(s.last_alarm(), "Impossible");
    EXPECT_EQ(s.record().coin(), 0);
}

// Scale rule of the carousel: threshold 100, between 0.5 and 2.
TEST(BowShop, CarouselScaleByDistanceFromTheCentre) {
    // Distance from the centre, the item's scale before the call, and the scale expected after it.
    // Up to the threshold the expected value falls in a straight line, 2 - 1.5 * d / 100, so 50
    // gives 1.25. The scale before the call matters beyond the threshold, where exactly 1 is kept.
    struct Case {
        float d, current, expected;
    };
    const Case cases[] = {
        {0, 0.7f, 2.0f},    // at the centre: the largest
        {50, 0.7f, 1.25f},  // half the threshold: the mean
        {100, 1.0f, 0.5f},  // at the threshold: the smallest, also from 1
        {150, 1.0f, 1.0f},  // beyond it, an item at exactly 1 is left alone
        {150, 0.9f, 0.5f},  // beyond it with any other scale: the smallest
        {400, 2.0f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShopManager::carousel_scale(c.d, c.current, 100, 0.5f, 2.0f), c.expected)
            << "d " << c.d << " from " << c.current;
}

// The same rule applied by the manager each frame, on items placed in the world, left and right.
TEST(BowShop, CarouselScalesItemsAndShowsTheLastOneInTheCentreZone) {
    // A bare world without save, table or audio managers: the shop's frame has to cope with those
    // being absent and still scale its items.
    bh::World world;
    auto& root = world.create_object("Shop");
    auto& shop = root.add_component<ShopManager>();
    shop.x_distance_threshold = 100;
    shop.scalemin = 0.5f;
    shop.scalemax = 2.0f;
    // No bow has this number, so the last assertion can hold only if the frame wrote the field.
    shop.DisplayBowNum = -1;
    shop.gridgroup = &root.add_component<bh::GridLayoutGroup>();
    // The cell size sets the width of the centre zone. With 60, the item 50 away is inside it and
    // the one 75 away is not.
    shop.gridgroup->cell_size = {60, 60};
    // Pairs of x position and starting scale. The negative positions show that the distance is
    // taken without its sign; items 2 and 3 are equally far out and differ in their starting
    // scale.
    const std::vector<std::pair<float, float>> items{{0, 1}, {-50, 1}, {150, 1}, {-150, 0.9f}, {75, 1}};
    for (size_t i = 0; i < items.size(); ++i) {
        auto& o = world.create_object("Item" + std::to_string(i));
        o.transform().set_position({items[i].first, 0, 0});
        float s = items[i].second;
        o.transform().set_local_scale({s, s, s});
        shop.CharacterTransList.emplace_back(&o.add_component<bh::RectTransform>());
    }
    world.step();
    auto scale = [&](size_t i) { return shop.CharacterTransList[i]->transform().local_scale(); };
    // The checks read x, y and z in turn, so a scale applied to one axis alone would be noticed.
    EXPECT_FLOAT_EQ(scale(0).x, 2.0f);
    EXPECT_FLOAT_EQ(scale(1).y, 1.25f);
    EXPECT_FLOAT_EQ(scale(2).x, 1.0f);
    EXPECT_FLOAT_EQ(scale(3).z, 0.5f);
    // 2 - 1.5 * 75 / 100 = 0.875.
    EXPECT_FLOAT_EQ(scale(4).x, 0.875f);
    EXPECT_EQ(shop.DisplayBowNum, 1) << "both 0 and 1 are inside the zone; the later one in the list wins";
}

TEST(BowShop, DraggingTheCarouselShowsTheCentredBowAndATapOffersIt) {
    GameSceneHarness h;
    // Drag one card pitch (300 px) to the left and hold still before letting go, so it does not
    // glide on; then tap the card in the middle.
    auto events = bh::parse_input_script(
        "3 down 700 250\n5 move 680 250\n7 move 600 250\n9 move 500 250\n11 move 400 250\n"
        "40 up 400 250\n60 down 640 250\n61 up 640 250\n",
        "drag");
    ASSERT_TRUE(events) << events.error;
    // The script must be in place before the scene runs its first frame, since its lines are tied
    // to frame numbers.
    h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    h.world.step();
    ShopManager& shop = *ShopManager::instance;
    EXPECT_EQ(shop.DisplayBowNum, 0);
    EXPECT_EQ(shop.Character_Nametext->text, "Wooden Bow");
    // With the step above this makes 59 frames: past the release at 40, so the carousel has
    // settled, and before the tap that starts at 60.
    for (int i = 0; i < 58; ++i) h.world.step();
    const int shown = shop.DisplayBowNum;
    ASSERT_EQ(shown, 1) << "the drag moved the next bow into the centre";
    EXPECT_EQ(shop.Character_Nametext->text, ERDTable_Manager::instance->getper_bowtable(shown)->Name);
    // A released drag need not stop exactly on a card, so being within one cell width is enough
    // here.
    EXPECT_NEAR(std::fabs(shop.CharacterTransList[static_cast<size_t>(shown)]->transform().position().x), 0,
                shop.gridgroup->cell_size.x);
    // Frames 60 to 62, which take in the press and the release of the tap.
    for (int i = 0; i < 3; ++i) h.world.step();
    ASSERT_TRUE(shop.shop_buywindow->game_object().active_self()) << "the tap on the centred card offers it";
    EXPECT_EQ(shop.shop_buywindow->bowNum, shown);
}

// The road of a player short of coins, in taps on the real screen: an off-centre card comes to the
// middle as the window asks for it by name and price; the coin packs show the store's prices, the
// store's sheet the pack's title; and the store says when the purchase went through.
TEST(BowShop, ATappedCardIsCentredAndNamedAndThePacksShowTheStoresPrices) {
    GameSceneHarness h;
    // The store is forgotten through a static call and not with the world, so it is cleared here
    // and again at the end to keep this test and the others apart.
    InAppManager::forget_store();
    bh::StoreSettings store_settings = bh::StoreSettings::ok();
    // With both delays at zero the prices are there when the packs open, and the wait for the
    // purchase depends only on the sheet's automatic answer.
    store_settings.initialize_delay = store_settings.purchase_delay = 0;
    // Installed before the shop scene loads, so that the scene's managers find this store when
    // they start.
    bh::PurchasingService& store = app::install_store(h.world, store_settings, true);
    auto events = bh::parse_input_script(
        "10 down 940 250\n11 up 940 250\n"   // the card right of the middle
        "20 down 530 507\n21 up 530 507\n"   // yes, with no coins
        "30 down 640 360\n31 up 640 360\n",  // the 2000-coin pack
        "road");
    ASSERT_TRUE(events) << events.error;
    h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    ShopManager& shop = *ShopManager::instance;
    // Steps until the world's frame counter reaches the given number, so the checks line up with
    // the script's frames. A number already reached does nothing.
    auto run_to = [&h](uint64_t frame) {
        while (h.world.time().frame_count() < frame) h.world.step();
    };
    // Reads a label by its path below the window. The path must exist, as the result of `find` is
    // used without a check.
    auto text_of = [](bh::GameObject& window, const std::string& path) {
        return window.transform().find(path)->game_object().get_component<bh::Text>()->text;
    };
    run_to(11);
    bh::GameObject& window = shop.shop_buywindow->game_object();
    ASSERT_TRUE(window.active_self());
    EXPECT_EQ(shop.shop_buywindow->bowNum, kCoolBow);
    EXPECT_EQ(text_of(window, "Panel/Name"), "Cool Bow");
    EXPECT_EQ(text_of(window, "Panel/Price"), "40");
    EXPECT_EQ(shop.DisplayBowNum, kCoolBow) << "the info panel shows the bow the window asks about";
    EXPECT_EQ(shop.Character_Nametext->text, "Cool Bow");
    // Checked in the frame of the release: the card is already in the middle when the window opens
    // over it.
    EXPECT_NEAR(shop.CharacterTransList[kCoolBow]->transform().position().x, 0, 1);

    run_to(21);
    bh::GameObject& packs = shop.coinshopui->game_object();
    ASSERT_TRUE(packs.active_self());
    EXPECT_EQ(text_of(packs, "Panel/coinpack_500_price"), "$0.99");
    EXPECT_EQ(text_of(packs, "Panel/coinpack_2000_price"), "$2.99");
    EXPECT_EQ(text_of(packs, "Panel/coinpack_9000_price"), "$9.99");
    run_to(31);
    // A copy of the sheet as it is now; the notice further down needs a fresh `view()`.
    bh::StoreOverlayView sheet = store.overlay().view();
    ASSERT_TRUE(sheet.shown);
    EXPECT_EQ(sheet.title, "2000 Coins");
    EXPECT_EQ(sheet.price, "$2.99");
    // Without a display the sheet answers itself after a fixed number of ticks; three more frames
    // let the result reach the record and the windows.
    run_to(31 + bh::StoreSettings::headless_auto_answer_ticks + 3);
    EXPECT_EQ(Savedatamanager::instance->Userdata->coin(), 2000);
    EXPECT_EQ(store.overlay().view().notice, "Purchase complete: 2000 Coins");
    EXPECT_FALSE(packs.active_self())
        << "a completed purchase closes the packs; the store's notice says what came";
    InAppManager::forget_store();
}

/// Number of objects in the world (current and persistent scenes) that carry a T.
template <class T>
int count_of(bh::World& world) {
    int n = 0;
    world.for_each_object([&](bh::GameObject& o) {
        if (o.get_component<T>()) ++n;
    });
    return n;
}

// Counts the callbacks bound to one particular object by comparing addresses, so other listeners
// on the same event do not disturb the number. A result of 2 would mean that the object hears each
// change twice.
template <class T>
int subscriptions_of(const eventclass& holder, const T* target) {
    int n = 0;
    for (const auto& c : holder.evevent) n += c.target == target;
    return n;
}

TEST(BowShop, ThereAndBackKeepsOneRecordAndOneAudioSubscription) {
    GameSceneHarness h;
    ASSERT_TRUE(h.load());
    h.world.step();
    // Plain pointers kept for comparing identity: the record and the audio manager must be the
    // same objects after the scene changes, not equal replacements.
    UserDataClass* record = Savedatamanager::instance->Userdata.get();
    AudioManager* audio = AudioManager::instance.get();
    const size_t coin_subscribers = record->coinevent().evevent.size();
    const size_t music_subscribers = record->is_BgmSoundoffchange_Event().evevent.size();  // audio and HUD

    // The second visit repeats the checks against the counts taken before the first, so
    // subscriptions that pile up from visit to visit would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
        h.world.step();
        ShopManager* shop = ShopManager::instance.get();
        ASSERT_TRUE(shop);
        EXPECT_EQ(subscriptions_of(record->coinevent(), shop), 1);
        shop->Back();
        h.world.step();  // the load happens at the end of the frame
        h.world.step();
        EXPECT_EQ(h.world.current_scene().name(), "GameScene");
        EXPECT_FALSE(ShopManager::instance) << "the shop went with its screen";

        EXPECT_EQ(Savedatamanager::instance->Userdata.get(), record);
        EXPECT_EQ(AudioManager::instance.get(), audio);
        EXPECT_EQ(subscriptions_of(record->is_BgmSoundoffchange_Event(), audio), 1);
        // The main screen has been rebuilt, so its HUD subscribed anew; an equal total means that
        // the old HUD's subscription went with the old screen.
        EXPECT_EQ(record->is_BgmSoundoffchange_Event().evevent.size(), music_subscribers);
        EXPECT_EQ(record->coinevent().evevent.size(), coin_subscribers) << "no subscription left behind";
        EXPECT_EQ(count_of<Savedatamanager>(h.world), 1);
        EXPECT_EQ(count_of<AudioManager>(h.world), 1);
        EXPECT_EQ(count_of<UIs>(h.world), 1);
        EXPECT_EQ(count_of<ERDTable_Manager>(h.world), 1);
        EXPECT_EQ(count_of<AdManager>(h.world), 1);
    }
}

// Leaving a screen saves, so what was bought on it survives a crash on the next one.
TEST(BowShop, LeavingEitherScreenSavesTheRecord) {
    GameSceneHarness h;
    ASSERT_TRUE(h.load());
    h.world.step();
    const std::string path = Savedatamanager::save_path();
    // Reads the balance back from the file on disk, past the record in memory. Both a missing file
    // and one that does not decode give -1, a balance this test does not set.
    auto saved_coins = [&path] {
        auto bytes = bh::storage::read_file(path);
        Savedatamanager::Shapes shapes;
        if (!bytes) return -1.0;
        auto u = Savedatamanager::decode(*bytes, shapes);
        return u ? (*u)->coin() : -1.0;
    };
    // This reference stays good through the scene changes below because the save manager keeps the
    // same record.
    UserDataClass& record = *Savedatamanager::instance->Userdata;
    record.coin(1000000);
    UI_Manager* hud = h.world.find_object_of_type<UI_Manager>();
    ASSERT_TRUE(hud);
    hud->strup_onclick();
    ASSERT_LT(record.coin(), 1000000) << "the level was bought";
    EXPECT_EQ(saved_coins(), -1) << "buying a level does not write the save";
    hud->shopbtn_onclick();
    // Checked before the next step, so the save must happen inside the button's handler and not
    // when the scene changes at the end of the frame.
    EXPECT_EQ(saved_coins(), record.coin());
    h.world.step();
    ASSERT_TRUE(ShopManager::instance);
    // A balance different from the last saved one, so that finding it in the file proves a new
    // write. The 110 further down serves the same purpose.
    record.coin(90);
    ShopManager::instance->Back();
    EXPECT_EQ(saved_coins(), 90);
    h.world.step();
    // Looked up after the return because the main screen was built again; `hud` from before the
    // visit belongs to the old one.
    const auto* main_screen = content::published<content::GameSceneHandles>(h.world);
    ASSERT_TRUE(main_screen && main_screen->ui.modes);
    record.coin(110);
    main_screen->ui.modes->click();  // to the side modes' list
    EXPECT_EQ(saved_coins(), 110);
}

TEST(BowShop, StartedOnItsOwnTheShopMakesItsManagers) {
    GameSceneHarness h;
    // No main screen comes first, so the managers checked below must be made by the shop scene
    // itself.
    ASSERT_TRUE(h.world.load_scene_now("CharacterShopScene"));
    h.world.step();
    ASSERT_TRUE(Savedatamanager::instance && AudioManager::instance && UIs::instance &&
                ERDTable_Manager::instance && AdManager::instance && ShopManager::instance);
    EXPECT_EQ(ShopManager::instance->coin_text->text, "0");
    // Making the managers here must still subscribe the audio manager exactly once, as on the
    // usual way in through the main screen.
    EXPECT_EQ(subscriptions_of(Savedatamanager::instance->Userdata->is_BgmSoundoffchange_Event(),
                               AudioManager::instance.get()),
              1);
}

}  // namespace
