/*
 * Drives the purchasing service through its public calls, with a recording listener standing where
 * the game would be. A typical test picks settings, starts the service with the registered
 * products, waits until its worker is idle and compares the recorded calls. A purchase begins at
 * the controller that initialisation hands over, is answered on the overlay by a click or a number
 * of ticks, and comes back to the listener on the worker thread. Results are therefore read after
 * wait_idle, not straight after the action that causes them.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/purchasing/PurchasingService.h"

namespace {

using bh::ProcessingResult;
using bh::PurchaseFailureReason;
using bh::RuntimePlatform;

// A listener that writes down every call and the thread it came on.
struct Recorder : bh::StoreListener {
    // Guards calls and threads, which the store's worker fills while the test thread may be taking
    // them. Both grow together in add, so threads[i] belongs to calls[i].
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    // Set without the lock in on_initialized, so a test reads them after wait_idle. They stay null
    // when initialisation fails.
    bh::StoreController* controller = nullptr;
    bh::ExtensionProvider* extensions = nullptr;
    // What process_purchase returns. Complete settles the purchase; Pending makes the store keep
    // it and offer it again.
    ProcessingResult answer = ProcessingResult::Complete;

    // Has to happen here and not in the base destructor, which runs after the mutex and the
    // vectors are gone. A call arriving on the worker in between would write into destroyed
    // members.
    ~Recorder() override { stop_store_calls(); }

    void add(std::string what) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Empties the log as it returns it, so the next comparison sees just what happened since. The
    // thread ids go too, to keep the two lists in step.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        threads.clear();
        return std::exchange(calls, {});
    }
    void on_initialized(bh::StoreController& c, bh::ExtensionProvider& e) override {
        controller = &c;
        extensions = &e;
        add("initialized");
    }
    void on_initialize_failed(bh::InitializationFailureReason reason) override {
        add(std::string("initialize failed ") + bh::failure_name(reason));
    }
    ProcessingResult process_purchase(const bh::PurchaseEventArgs& e) override {
        // Logs the shop-wide id and not the store-specific one, so the expected strings are the
        // same on both stores.
        add("process " + e.purchased_product.definition().id);
        return answer;
    }
    void on_purchase_failed(bh::Product& p, PurchaseFailureReason reason) override {
        add("failed " + p.definition().id + " " + bh::failure_name(reason));
    }
};

// Takes the settings by value and clears just the two delays, so a fail or headless setup keeps
// the rest of its behaviour.
bh::StoreSettings instant(bh::StoreSettings s = bh::StoreSettings::ok()) {
    s.initialize_delay = 0;
    s.purchase_delay = 0;
    return s;
}

// The game's registration: each id for both stores, plus store-specific ids where they differ.
bh::ConfigurationBuilder coin_packs() {
    auto b = bh::ConfigurationBuilder::instance(bh::PurchasingModule::standard());
    // The id of three spaces is a real product here: it must survive registration and lookup
    // untrimmed.
    for (const char* id : {"coin500", "coin2000", "   "}) {
        bh::StoreSpecificIds ids;
        ids.add(id, {bh::kAppleAppStore});
        ids.add(id, {bh::kGooglePlay});
        b.add_product(id, bh::ProductType::Consumable, ids);
    }
    // The one product whose name differs between the stores, which lets a test tell which store's
    // id was chosen.
    bh::StoreSpecificIds own;
    own.add("apple.bow", {bh::kAppleAppStore}).add("play.bow", {bh::kGooglePlay});
    b.add_product("bow", bh::ProductType::NonConsumable, own);
    return b;
}

// A service already answered initialisation for `listener`.
void start(bh::PurchasingService& store, Recorder& listener) {
    // Returns with the log empty, so tests that use this helper list just the calls that follow
    // initialisation.
    store.start(listener, coin_packs());
    ASSERT_TRUE(store.wait_idle());
    ASSERT_EQ(listener.take(), std::vector<std::string>{"initialized"});
}

constexpr float cx(bh::ScreenRect r) {
    return r.x + r.w / 2;
}
constexpr float cy(bh::ScreenRect r) {
    return r.y + r.h / 2;
}
// Also checks that the overlay took the click, so a test fails here if no question was on screen.
void click(bh::StoreOverlay& o, bh::ScreenRect r) {
    EXPECT_TRUE(o.click(cx(r), cy(r)));
}

}  // namespace

// Words match exactly and by case: "OK" and "fails" are refused like the empty word. "fail" is
// itself a valid choice, giving settings whose purchases fail, not a parse error.
TEST(StoreMode, ParsesTheThreeChoicesAndNamesAWrongWord) {
    struct Case {
        const char* word;
        bool ok;
        float delay;
        bool purchases_fail;
    };
    for (const Case& c :
         {Case{"ok", true, 0.3f, false}, Case{"fail", true, 0.3f, true}, Case{"slow", true, 5.0f, false},
          Case{"OK", false, 0, false}, Case{"", false, 0, false}, Case{"fails", false, 0, false}}) {
        auto s = bh::parse_store_mode(c.word);
        const std::string& error = s.error;
        ASSERT_EQ(bool(s), c.ok) << c.word;
        if (!c.ok) {
            EXPECT_EQ(error,
                      std::string("--store: unknown choice \"") + c.word + "\"; expected ok, fail or slow");
            // A refused word leaves no settings to look at, so the checks through s-> below must
            // not run.
            continue;
        }
        EXPECT_TRUE(error.empty());
        EXPECT_FLOAT_EQ(s->initialize_delay, c.delay) << c.word;
        EXPECT_FLOAT_EQ(s->purchase_delay, c.delay) << c.word;
        EXPECT_EQ(s->purchase_failure.has_value(), c.purchases_fail) << c.word;
        // Under "fail" the unattended answer is a cancel and not a purchase. That is why the
        // headless fail case further down expects UserCancelled, while clicking Buy in the same
        // mode gives PaymentDeclined.
        EXPECT_EQ(s->auto_answer_buys, !c.purchases_fail) << c.word;
        EXPECT_FALSE(s->initialization_failure) << c.word;
    }
}

// Runs the same registration on three platforms. The platform picks the store, and the store picks
// which of a product's specific ids is used: "bow" becomes "play.bow" on Android and "apple.bow"
// on both Apple platforms.
TEST(PurchasingService, InitialisesOnTheWorkerWithTheRegisteredProductsUnderTheStoresIds) {
    struct Case {
        RuntimePlatform platform;
        const char* store;
        const char* bow_id;
    };
    for (const Case& c : {Case{RuntimePlatform::Android, "GooglePlay", "play.bow"},
                          Case{RuntimePlatform::IPhonePlayer, "AppleAppStore", "apple.bow"},
                          Case{RuntimePlatform::OSXPlayer, "AppleAppStore", "apple.bow"}}) {
        auto s = instant();
        s.platform = c.platform;
        // One product is withheld and one has a listing; the other two show what happens with
        // neither.
        s.unavailable_products = {"coin2000"};
        s.listings = {{"coin500", {"500 Coins", "$1.49"}}};
        bh::World world;
        auto& store = world.set_service(std::make_shared<bh::PurchasingService>(s));
        EXPECT_EQ(&bh::PurchasingService::current(world), &store);
        EXPECT_EQ(bh::PurchasingService::running_platform(world), c.platform);
        EXPECT_EQ(store.store_name(), c.store);

        Recorder listener;
        // The static form is given the world, not the service, and has to find the service
        // registered there.
        bh::PurchasingService::initialize(world, listener, coin_packs());
        ASSERT_TRUE(store.wait_idle());
        // Read without the lock: wait_idle has returned and nothing further was asked of the
        // store, so the worker has no call left to make.
        ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
        EXPECT_EQ(listener.threads[0], store.worker_thread_id());
        EXPECT_NE(listener.threads[0], std::this_thread::get_id());
        ASSERT_NE(listener.extensions, nullptr);

        auto& products = listener.controller->products();
        // Three coin ids and the bow. The unavailable coin2000 is counted as well: it stays in the
        // list and is merely marked as not for sale.
        ASSERT_EQ(products.all().size(), 4u);
        bh::Product* coin = products.with_id("coin500");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->definition().id, "coin500");
        EXPECT_EQ(coin->definition().store_specific_id, "coin500");
        EXPECT_EQ(coin->definition().type, bh::ProductType::Consumable);
        EXPECT_TRUE(coin->available_to_purchase());
        EXPECT_EQ(coin->metadata().localized_title, "500 Coins");
        EXPECT_EQ(coin->metadata().localized_price_string, "$1.49");
        // Without a listing a product goes by its id, at the default price.
        EXPECT_EQ(products.with_id("bow")->metadata().localized_title, "bow");
        EXPECT_EQ(products.with_id("bow")->metadata().localized_price_string, "$0.99");
        EXPECT_FALSE(products.with_id("coin2000")->available_to_purchase());
        // Three spaces were registered, four were not. Ids are compared as they stand, so trimming
        // them would make both lookups wrong.
        EXPECT_NE(products.with_id("   "), nullptr);
        EXPECT_EQ(products.with_id("    "), nullptr);
        EXPECT_EQ(products.with_id("coin9000"), nullptr);
        EXPECT_EQ(products.with_id("bow")->definition().store_specific_id, c.bow_id) << c.store;
        EXPECT_EQ(products.with_id("bow")->definition().type, bh::ProductType::NonConsumable);
    }
}

// Two roads to failure: the settings make the store refuse, or the builder holds no product.
// Either gives one call on the worker, and on_initialized is not called.
TEST(PurchasingService, ReportsFailedInitialisationWithItsReason) {
    auto failing = instant();
    failing.initialization_failure = bh::InitializationFailureReason::PurchasingUnavailable;
    struct Case {
        bh::StoreSettings settings;
        bh::ConfigurationBuilder builder;
        const char* call;
    };
    for (const Case& c :
         {Case{failing, coin_packs(), "initialize failed PurchasingUnavailable"},
          Case{instant(), bh::ConfigurationBuilder::instance(bh::PurchasingModule::standard()),
               "initialize failed NoProductsAvailable"}}) {
        bh::PurchasingService store(c.settings);
        Recorder listener;
        store.start(listener, c.builder);
        ASSERT_TRUE(store.wait_idle());
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(listener.threads[0], store.worker_thread_id());
        EXPECT_EQ(listener.controller, nullptr);
    }
}

// One purchase of coin500 per case, followed from the question on screen to the listener's call
// and the closing notice. The outcome depends on both the answer and the mode: Buy succeeds in ok
// mode and is declined in fail mode, whereas Cancel reports UserCancelled.
TEST(PurchasingService, TheOverlayAsksAndItsAnswerReachesTheListener) {
    struct Case {
        const char* name;
        bh::StoreSettings settings;
        bh::ScreenRect clicked;  // empty: answered by itself after the tick count
        const char* call;
        const char* notice;  // the store's word once it answered
    };
    auto headless = [](bh::StoreSettings s) {
        // Makes the overlay answer by itself on the fifth tick. The answer it gives comes from the
        // mode, not from this count.
        s.auto_answer_ticks = 5;
        return instant(s);
    };
    // An all-zero rectangle marks the cases without a click; the test compares against it to
    // choose between ticking and clicking.
    const bh::ScreenRect none{};
    for (const Case& c :
         {Case{"buy", instant(), bh::StoreOverlay::kBuyButton, "process coin500",
               "Purchase complete: coin500"},
          Case{"cancel", instant(), bh::StoreOverlay::kCancelButton, "failed coin500 UserCancelled",
               "Purchase cancelled"},
          Case{"fail mode, buy", instant(bh::StoreSettings::fail()), bh::StoreOverlay::kBuyButton,
               "failed coin500 PaymentDeclined", "Payment declined"},
          Case{"headless ok", headless(bh::StoreSettings::ok()), none, "process coin500",
               "Purchase complete: coin500"},
          Case{"headless fail", headless(bh::StoreSettings::fail()), none, "failed coin500 UserCancelled",
               "Purchase cancelled"}}) {
        bh::PurchasingService store(c.settings);
        // Declared after the store and so destroyed before it, which lets its destructor cut the
        // calls while the service still exists.
        Recorder listener;
        start(store, listener);
        auto& overlay = store.overlay();
        listener.controller->initiate_purchase(*listener.controller->products().with_id("coin500"));

        auto v = overlay.view();
        ASSERT_TRUE(v.shown) << c.name;
        EXPECT_EQ(v.product_id, "coin500");
        EXPECT_EQ(v.title, "coin500");
        EXPECT_EQ(v.price, "$0.99");
        EXPECT_EQ(v.buy_button, bh::StoreOverlay::kBuyButton);
        EXPECT_EQ(v.cancel_button, bh::StoreOverlay::kCancelButton);
        // The panel keeps the click from the game but answers nothing off its buttons.
        EXPECT_TRUE(overlay.click(cx(v.panel), v.panel.y + 10));
        EXPECT_TRUE(overlay.shown());

        if (c.clicked == none) {
            // Four of the five ticks leave the question open and the next one closes it, which
            // pins the count exactly.
            for (int i = 0; i < 4; ++i) overlay.tick(0.02f);
            EXPECT_TRUE(overlay.shown()) << c.name;
            overlay.tick(0.02f);
        } else {
            overlay.tick(0.02f);
            click(overlay, c.clicked);
        }
        EXPECT_FALSE(overlay.shown()) << c.name;
        // With the question gone the same spot no longer consumes a click, so it can reach the
        // game.
        EXPECT_FALSE(overlay.click(cx(bh::StoreOverlay::kBuyButton), cy(bh::StoreOverlay::kBuyButton)));
        ASSERT_TRUE(store.wait_idle());
        ASSERT_EQ(listener.calls, std::vector<std::string>{c.call}) << c.name;
        EXPECT_EQ(listener.threads[0], store.worker_thread_id());
        // Empty in every case: a completed purchase is settled at once, and a failed one is not
        // kept.
        EXPECT_TRUE(store.pending_purchases().empty());
        // A notice becomes visible on the tick after it is posted, so the view is read after one
        // more.
        overlay.tick(0.02f);
        EXPECT_EQ(overlay.view().notice, c.notice) << c.name;
    }
}

// Both refusals reach the listener as ordinary failures, but for different reasons: the first
// product is not for sale, and the second request comes while coin500 is still being asked about.
// Neither opens a question or replaces the open one.
TEST(PurchasingService, RefusesAnUnavailableProductAndASecondPurchaseOnScreen) {
    auto s = instant();
    s.unavailable_products = {"coin2000"};
    bh::PurchasingService store(s);
    Recorder listener;
    start(store, listener);
    auto& products = listener.controller->products();

    listener.controller->initiate_purchase(*products.with_id("coin2000"));
    EXPECT_FALSE(store.overlay().shown());
    listener.controller->initiate_purchase(*products.with_id("coin500"));
    listener.controller->initiate_purchase(*products.with_id("   "));
    EXPECT_EQ(store.overlay().view().product_id, "coin500");
    ASSERT_TRUE(store.wait_idle());
    // The second entry has five spaces in a row: one after "failed", three that are the product's
    // id, and one before the reason.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"failed coin2000 ProductUnavailable",
                                                         "failed     ExistingPurchasePending"}));
    store.overlay().tick(0.02f);
    EXPECT_EQ(store.overlay().view().notice, "Purchase failed: another purchase is not finished yet");
}

// A notice lies over the game for a while and fades, takes no click, and gives way to the next;
// the word that a purchase is under way stays until the store answers.
TEST(StoreOverlay, ANoticeShowsFadesAndGoesWithoutTakingClicks) {
    bh::StoreOverlay overlay;
    overlay.notify("Purchase cancelled");
    EXPECT_EQ(overlay.view().notice, "") << "shown from the next tick on";
    overlay.tick(0.02f);
    EXPECT_EQ(overlay.view().notice, "Purchase cancelled");
    EXPECT_FLOAT_EQ(overlay.view().notice_alpha, 1);
    EXPECT_FALSE(overlay.click(640, 616));
    // Half the fade before the end, where alpha should be 0.5. The tolerance covers the 0.02 s
    // steps, which can overshoot the point, and the tick already spent above.
    const float fading = bh::StoreOverlay::kNoticeSeconds - bh::StoreOverlay::kNoticeFadeSeconds / 2;
    for (float t = 0; t < fading; t += 0.02f) overlay.tick(0.02f);
    EXPECT_NEAR(overlay.view().notice_alpha, 0.5f, 0.05f);
    // Another 0.4 s, enough to finish the second half of the fade.
    for (int i = 0; i < 20; ++i) overlay.tick(0.02f);
    EXPECT_EQ(overlay.view().notice, "");

    // The flag exempts this notice from the timeout: 1000 ticks are 20 s and it is still there. An
    // ordinary notice replaces it.
    overlay.notify("Processing your purchase...", true);
    for (int i = 0; i < 1000; ++i) overlay.tick(0.02f);
    EXPECT_EQ(overlay.view().notice, "Processing your purchase...");
    overlay.notify("Purchase complete: 500 Coins");
    overlay.tick(0.02f);
    EXPECT_EQ(overlay.view().notice, "Purchase complete: 500 Coins");
}

// Follows unfinished purchases across two listeners. A Pending answer and a payment with no
// listener to hear of it both leave the product in pending_purchases, and the next start hands
// them over in the order they were paid.
TEST(PurchasingService, APendingPurchaseStaysAndIsOfferedAgainAtTheNextInitialisation) {
    bh::PurchasingService store(instant());
    // On the heap so that it can be destroyed midway while the service lives on.
    auto first = std::make_unique<Recorder>();
    first->answer = ProcessingResult::Pending;
    start(store, *first);
    auto& coin = *first->controller->products().with_id("coin500");
    first->controller->initiate_purchase(coin);
    click(store.overlay(), bh::StoreOverlay::kBuyButton);
    ASSERT_TRUE(store.wait_idle());
    EXPECT_EQ(first->take(), std::vector<std::string>{"process coin500"});
    EXPECT_EQ(store.pending_purchases(), std::vector<std::string>{"coin500"});

    // The store will not sell it again while the last one is pending.
    first->controller->initiate_purchase(coin);
    // Refused before anything is asked. The block is per product: coin2000 can still be bought
    // below while coin500 is pending.
    EXPECT_FALSE(store.overlay().shown());
    ASSERT_TRUE(store.wait_idle());
    EXPECT_EQ(first->take(), std::vector<std::string>{"failed coin500 ExistingPurchasePending"});

    // Paid while its listener was already gone: kept as well, not lost.
    first->controller->initiate_purchase(*first->controller->products().with_id("coin2000"));
    // Comes between the request and the click, so the question is open but its result has nobody
    // to go to.
    first->stop_store_calls();
    click(store.overlay(), bh::StoreOverlay::kBuyButton);
    ASSERT_TRUE(store.wait_idle());
    EXPECT_TRUE(first->take().empty());
    EXPECT_EQ(store.pending_purchases(), (std::vector<std::string>{"coin500", "coin2000"}));
    first.reset();

    Recorder second;
    store.start(second, coin_packs());
    ASSERT_TRUE(store.wait_idle());
    // Initialisation is reported before the old purchases are offered. This listener answers
    // Complete by default, which empties the pending list.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"initialized", "process coin500", "process coin2000"}));
    EXPECT_TRUE(store.pending_purchases().empty());
    EXPECT_EQ(store.initialize_calls(), 2);
}

// The callback gets true in ok mode and false in fail mode, on the same worker thread as the
// listener's calls.
TEST(PurchasingService, RestoreTransactionsCallsBackOnTheWorker) {
    for (const auto& [settings, expected] :
         {std::pair{instant(), true}, std::pair{instant(bh::StoreSettings::fail()), false}}) {
        bh::PurchasingService store(settings);
        Recorder listener;
        start(store, listener);
        // The callback writes these locals by reference from the worker, so wait_idle must return
        // before they go out of scope.
        std::mutex mutex;
        std::vector<bool> results;
        std::thread::id thread;
        listener.extensions->apple_extensions().restore_transactions([&](bool ok) {
            std::lock_guard lock(mutex);
            results.push_back(ok);
            thread = std::this_thread::get_id();
        });
        ASSERT_TRUE(store.wait_idle());
        std::lock_guard lock(mutex);
        EXPECT_EQ(results, std::vector<bool>{expected});
        EXPECT_EQ(thread, store.worker_thread_id());
    }
}

// Shuts the service down with a restore requested, one purchase paid but not yet reported and
// another still on screen. None of them may reach its receiver afterwards.
TEST(PurchasingService, ShutsDownCleanlyWithAnswersInFlight) {
    auto s = instant();
    s.purchase_delay = 60;  // never due within the test
    auto store = std::make_unique<bh::PurchasingService>(s);
    Recorder listener;
    start(*store, listener);
    bh::StoreController& controller = *listener.controller;
    bool restored = false;
    listener.extensions->apple_extensions().restore_transactions([&](bool) { restored = true; });
    controller.initiate_purchase(*controller.products().with_id("coin500"));
    click(store->overlay(), bh::StoreOverlay::kBuyButton);
    // Accepted although coin500 has no result yet: that question was already answered, so the
    // overlay is free for another product.
    controller.initiate_purchase(*controller.products().with_id("coin2000"));
    ASSERT_TRUE(store->overlay().shown());

    store->shutdown();
    EXPECT_FALSE(store->overlay().shown());
    Recorder late;
    // Starting after shutdown must be harmless and silent: this listener hears neither success nor
    // failure.
    store->start(late, coin_packs());
    store.reset();

    // The controller outlives its service and simply starts nothing.
    controller.initiate_purchase(*controller.products().with_id("   "));
    listener.extensions->apple_extensions().restore_transactions([&](bool) { restored = true; });
    // start already took the "initialized" entry, so an empty log means that no purchase was
    // reported, completed or failed.
    EXPECT_TRUE(listener.take().empty());
    EXPECT_TRUE(late.take().empty());
    EXPECT_FALSE(restored);
}
