#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/data/Savedatamanager.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/monetisation/InAppManager.h"
#include "game/screens/AudioManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/purchasing/PurchasingService.h"
#include "platform/storage/Storage.h"
#include "support/CommandLine.h"

namespace fs = std::filesystem;

namespace {

constexpr bh::ScreenRect kBuy = bh::StoreOverlay::kBuyButton;
constexpr bh::ScreenRect kCancel = bh::StoreOverlay::kCancelButton;

bh::StoreSettings instant(bh::StoreSettings s = bh::StoreSettings::ok()) {
    s.initialize_delay = 0;
    s.purchase_delay = 0;
    return s;
}

using testing_support::count_of;

std::string purchase_line(const std::string& product, const char* result, int coins) {
    return "\"event\":\"purchase\",\"product\":\"" + product + "\",\"result\":\"" + result +
           "\",\"coins\":" + std::to_string(coins) + "}";
}

/// Notes the thread every raise of a record holder comes on.
struct ThreadNote {
    std::vector<std::thread::id> threads;
    void changed() { threads.push_back(std::this_thread::get_id()); }
};

/// Runs a function in its frame callback, for work that must happen between the frame's hand-over
/// of posted work and its end-of-frame destructions.
struct DuringFrame : bh::Component {
    std::function<void()> work;
    void update() override {
        if (work) std::exchange(work, nullptr)();
    }
};

/// A headless world with silent audio, a record holding 100 coins, an audio manager with the button
/// click and a store (a world service) with the given settings; the manager is made by the test.
struct StoreFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<bh::World> world;
    std::shared_ptr<bh::Trace> trace;
    bh::PurchasingService* store = nullptr;
    UserDataClass* rec = nullptr;

    void SetUp() override {
        InAppManager::forget_store();
        dir = fs::temp_directory_path() / ("bowhold-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        bh::storage::set_data_dir_override(dir.string());
    }
    void TearDown() override {
        world.reset();
        InAppManager::forget_store();
        bh::storage::set_data_dir_override("");
        fs::remove_all(dir);
    }

    void make_world(const bh::StoreSettings& settings) {
        world = std::make_unique<bh::World>();
        bh::install_audio(*world, bh::AudioMode::Silent);
        trace = std::make_shared<bh::Trace>();
        ASSERT_EQ(trace->open((dir / "trace.jsonl").string()).error, "");
        world->set_service(trace);
        store = &world->set_service(std::make_shared<bh::PurchasingService>(settings));
        world->scenes().add("S", [](bh::World&) {});
        world->load_scene_now("S");
        auto& save = world->create_object("save").add_component<Savedatamanager>();
        save.set_enabled(false);  // no countdown routine; the record is all we need
        save.Userdata = std::make_unique<UserDataClass>();
        rec = save.Userdata.get();
        rec->coin(100);
        auto& audio_obj = world->create_object("AudioManager");
        auto& source = world->create_object("eff", &audio_obj.transform()).add_component<bh::AudioSource>();
        audio_obj.set_active(false);
        auto& audio = audio_obj.add_component<AudioManager>();
        audio.eff_audio_list = {bh::Ref<bh::AudioSource>(&source)};
        audio.buttonclick = bh::AudioClip("buttonclick", std::vector<int16_t>(100, 1));
        audio_obj.set_active(true);
    }
    InAppManager& make_manager() {
        return world->create_object("InAppManager").add_component<InAppManager>();
    }
    /// A manager whose store has answered initialisation.
    InAppManager& ready_manager() {
        InAppManager& m = make_manager();
        world->step();  // first run: InitializePurchasing
        settle();
        EXPECT_TRUE(m.IsInitialized());
        return m;
    }
    /// Lets the worker answer, then runs a frame so the main thread handles what it posted.
    void settle() {
        ASSERT_TRUE(store->wait_idle());
        world->step();
    }
    void press(bh::ScreenRect r) { EXPECT_TRUE(store->overlay().click(r.x + r.w / 2, r.y + r.h / 2)); }
    std::string trace_text() {
        trace->close();
        return testing_support::slurp((dir / "trace.jsonl").string());
    }
};

}  // namespace

// Each pack credits its own amount once the purchase is confirmed; the reserved blank ids are sold
// and completed like the others but credit nothing, and an id the store does not list starts
// nothing at all.
TEST_F(StoreFixture, APurchaseCreditsItsPackAndTheBlankIdsCreditNothing) {
    make_world(instant());
    InAppManager& m = ready_manager();
    struct Case {
        std::string id;
        int credited;
        const char* result;
    };
    int coins = 100;
    for (const Case& c :
         {Case{"coin500", 500, "complete"}, Case{"coin2000", 2000, "complete"},
          Case{"9000coin", 9000, "complete"}, Case{"   ", 0, "ignored"}, Case{"    ", 0, "ignored"}}) {
        m.BuyProductID(c.id);
        ASSERT_TRUE(store->overlay().shown()) << "[" << c.id << "]";
        EXPECT_EQ(store->overlay().view().product_id, c.id);
        press(kBuy);
        settle();
        coins += c.credited;
        EXPECT_EQ(rec->coin(), coins) << "[" << c.id << "]";
        EXPECT_TRUE(store->pending_purchases().empty()) << "[" << c.id << "] answered complete";
    }
    m.BuyProductID("coin100");
    EXPECT_FALSE(store->overlay().shown()) << "an id the store does not list starts no purchase";
    std::string t = trace_text();
    EXPECT_EQ(count_of(t, purchase_line("coin500", "complete", 600)), 1) << t;
    EXPECT_EQ(count_of(t, purchase_line("coin2000", "complete", 2600)), 1) << t;
    EXPECT_EQ(count_of(t, purchase_line("9000coin", "complete", 11600)), 1) << t;
    EXPECT_EQ(count_of(t, purchase_line("   ", "ignored", 11600)), 1) << t;
    EXPECT_EQ(count_of(t, purchase_line("    ", "ignored", 11600)), 1) << t;
    EXPECT_EQ(count_of(t, purchase_line("coin100", "ignored", 11600)), 1) << t;
}

// Until the store's answer has been handed to the main thread, a coin-pack button only clicks; a
// failed initialisation leaves it that way, and only a cancel or a declined payment follows Buy.
TEST_F(StoreFixture, BeforeTheStoreIsReadyAButtonOnlyClicks) {
    struct Case {
        const char* name;
        bh::StoreSettings settings;
        bool becomes_ready;
    };
    auto failing = instant();
    failing.initialization_failure = bh::InitializationFailureReason::PurchasingUnavailable;
    for (const Case& c : {Case{"ok", instant(), true}, Case{"init fails", failing, false}}) {
        SCOPED_TRACE(c.name);
        InAppManager::forget_store();
        make_world(c.settings);
        InAppManager& m = make_manager();
        auto& shop = world->create_object("CoinShopUI").add_component<CoinShopUI>();
        world->step();  // first run: the store is asked; its answer waits for the next frame
        ASSERT_TRUE(store->wait_idle());
        EXPECT_FALSE(m.IsInitialized());
        shop.coin500buy_onclick();
        EXPECT_FALSE(store->overlay().shown());
        EXPECT_EQ(rec->coin(), 100);
        world->step();
        EXPECT_EQ(m.IsInitialized(), c.becomes_ready);
        shop.coin9000buy_onclick();
        EXPECT_EQ(store->overlay().shown(), c.becomes_ready);
        if (c.becomes_ready) {
            press(kCancel);
            settle();
        }
        EXPECT_EQ(rec->coin(), 100);
        EXPECT_EQ(store->initialize_calls(), 1);
        std::string t = trace_text();
        EXPECT_EQ(count_of(t, "\"clip\":\"buttonclick\""), 2) << t;
        EXPECT_EQ(count_of(t, purchase_line("coin500", "ignored", 100)), 1) << t;
        EXPECT_EQ(count_of(t, purchase_line("9000coin", c.becomes_ready ? "failed" : "ignored", 100)), 1)
            << t;
        world.reset();
    }
}

// The store answers on its worker; the coins change only when the next frame hands the answer to
// the main thread, and the coin displays are refreshed there.
TEST_F(StoreFixture, ACompletedPurchaseChangesCoinsOnTheMainThreadAtTheNextFrame) {
    make_world(instant());
    InAppManager& m = ready_manager();
    ThreadNote note;
    rec->coinevent().add(&note, &ThreadNote::changed);
    m.BuyProductID(InAppManager::productId2);
    press(kBuy);
    ASSERT_TRUE(store->wait_idle());
    EXPECT_EQ(rec->coin(), 100) << "answered on the worker, not yet handed over";
    EXPECT_TRUE(note.threads.empty());
    EXPECT_EQ(world->main_thread().pending(), 1u);
    EXPECT_TRUE(store->pending_purchases().empty()) << "the store was told complete at once";
    world->step();
    EXPECT_EQ(rec->coin(), 2100);
    ASSERT_EQ(note.threads.size(), 1u);
    EXPECT_EQ(note.threads[0], std::this_thread::get_id());
    EXPECT_NE(store->worker_thread_id(), std::this_thread::get_id());
}

// The store never calls a destroyed manager: a purchase it can no longer report stays with the
// store, the next screen's manager initialises afresh and is credited then. A purchase already
// answered when the screen closes is credited too: it was paid for.
TEST_F(StoreFixture, ADestroyedManagerIsNeverCalledAndNoPaidPurchaseIsLost) {
    make_world(instant());
    InAppManager& first = ready_manager();
    first.BuyProductID(InAppManager::productId1);
    world->destroy(first.game_object());
    world->step();
    ASSERT_FALSE(InAppManager::instance);
    press(kBuy);  // confirmed after the screen went
    settle();
    EXPECT_EQ(rec->coin(), 100);
    EXPECT_EQ(store->pending_purchases(), std::vector<std::string>{"coin500"});

    InAppManager& second = make_manager();
    world->step();
    EXPECT_FALSE(second.IsInitialized()) << "the store answered the manager that went";
    EXPECT_EQ(store->initialize_calls(), 2);
    settle();  // initialised; the kept purchase is offered again
    settle();
    EXPECT_EQ(rec->coin(), 600);
    EXPECT_TRUE(store->pending_purchases().empty());

    // Answered within the frame whose end removes the manager (as a scene load does).
    second.BuyProductID(InAppManager::productId3);
    ASSERT_TRUE(store->overlay().shown());
    auto& during = world->create_object("during").add_component<DuringFrame>();
    during.work = [&] {
        press(kBuy);
        ASSERT_TRUE(store->wait_idle());
        world->destroy(second.game_object());
    };
    world->step();
    ASSERT_FALSE(InAppManager::instance);
    world->step();
    EXPECT_EQ(rec->coin(), 9600);
    EXPECT_TRUE(store->pending_purchases().empty());
}

TEST_F(StoreFixture, ASecondManagerRemovesItsOwnObject) {
    make_world(instant());
    InAppManager& first = ready_manager();
    auto& dup_obj = world->create_object("dup");
    InAppManager& dup = dup_obj.add_component<InAppManager>();
    EXPECT_TRUE(dup.is_duplicate());
    bh::Ref<bh::GameObject> dup_ref(&dup_obj);
    world->step();
    EXPECT_FALSE(dup_ref);
    EXPECT_EQ(InAppManager::instance.get(), &first);
    EXPECT_EQ(store->initialize_calls(), 1);
}
