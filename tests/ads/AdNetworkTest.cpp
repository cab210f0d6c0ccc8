/*
 * Drives the ad network through its public calls and checks which events it raises, on which
 * thread, and what its display shows. Loads finish on the network's worker thread, so a test calls
 * load, waits with wait_idle and then looks at the Recorder or at is_loaded. What is on screen
 * moves by hand: the test ticks the display to run a countdown down and clicks it to close or
 * follow the ad. Show events come on the worker or on the calling thread, depending on a setting
 * that instant() passes in.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/World.h"

namespace {

using namespace std::chrono_literals;

// Events as they arrive, with the thread each came on.
struct Recorder {
    // Guards both vectors, because handlers may run on the worker while the test thread calls
    // take(). Tests that read events or threads directly do so after wait_idle.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // Both vectors grow under one lock, so events[i] and threads[i] describe the same event.
    void add(std::string what) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Hands over what has arrived and leaves the recorder empty, so the next check sees later
    // events alone. The threads go too, which keeps the indexes matched; a test that needs
    // threads[0] must read it before calling this.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        threads.clear();
        return std::exchange(events, {});
    }
    // The handlers keep a plain pointer to this recorder, so it must outlive any event the ad can
    // still raise.
    template <class Ad>
    void watch_loads(Ad& ad) {
        ad.on_loaded.subscribe([this](Ad&, const bh::AdEventArgs& a) { add(a.describe()); });
        ad.on_failed_to_load.subscribe(
            [this](Ad&, const bh::AdFailedToLoadEventArgs& a) { add("failed: " + a.message); });
    }
    template <class Ad>
    void watch_shows(Ad& ad) {
        ad.on_opening.subscribe([this](Ad&, const bh::AdEventArgs& a) { add(a.describe()); });
        ad.on_closed.subscribe([this](Ad&, const bh::AdEventArgs& a) { add(a.describe()); });
        ad.on_leaving_application.subscribe([this](Ad&, const bh::AdEventArgs& a) { add(a.describe()); });
    }
    // The amount is cast to int so that ten reads "reward coins 10"; std::to_string on a
    // floating-point value would give "10.000000".
    void watch_rewarded(bh::RewardedVideoAd& ad) {
        watch_loads(ad);
        watch_shows(ad);
        ad.on_started.subscribe(
            [this](bh::RewardedVideoAd&, const bh::AdEventArgs& a) { add(a.describe()); });
        ad.on_rewarded.subscribe([this](bh::RewardedVideoAd&, const bh::AdReward& r) {
            add("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
    }
};

// With no load delay a test needs only wait_idle to see a load's outcome. The default fill rate of
// 1 fills every load, 0 fills none. Passing false for the last argument brings show events on the
// thread that shows, ticks or clicks, so they can be read without waiting.
bh::AdSettings instant(double fill_rate = 1, bool show_events_on_worker = true) {
    bh::AdSettings s;
    s.load_delay = 0;
    s.fill_rate = fill_rate;
    s.show_events_on_worker = show_events_on_worker;
    return s;
}

void tick_seconds(bh::AdDisplay& d, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) d.tick(0.02f);
}

constexpr bh::AdRect kClose = bh::AdDisplay::kCloseButton;

}  // namespace

// Words match exactly and by case: "FILL", "fills" and the empty word are all refused, and the
// error quotes the word as given.
TEST(AdsMode, ParsesTheThreeChoicesAndNamesAWrongWord) {
    struct Case {
        const char* word;
        bool ok;
        double fill_rate;
        float delay;
    };
    for (const Case& c :
         {Case{"fill", true, 1, 0.3f}, Case{"nofill", true, 0, 0.3f}, Case{"slow", true, 1, 5.0f},
          Case{"FILL", false, 0, 0}, Case{"", false, 0, 0}, Case{"fills", false, 0, 0}}) {
        auto s = bh::parse_ads_mode(c.word);
        const std::string& error = s.error;
        // Must be an ASSERT: the branch below reads through s, which holds settings only when
        // parsing succeeded.
        ASSERT_EQ(bool(s), c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ(s->fill_rate, c.fill_rate) << c.word;
            EXPECT_FLOAT_EQ(s->load_delay, c.delay) << c.word;
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(error,
                      std::string("--ads: unknown choice \"") + c.word + "\"; expected fill, nofill or slow");
        }
    }
}

// Covers the three ways a load can end: filled, no fill, and asked of a network that was never
// started. The last is reported through the failure event too, on the worker like the others, and
// not dropped in silence.
TEST(AdNetwork, LoadsSucceedOrFailByFillRateAndArriveOnTheWorkerThread) {
    struct Case {
        double fill_rate;
        bool start;
        const char* event;
        bool loaded;
    };
    for (const Case& c :
         {Case{1, true, "AdLoaded(unit=inter-1)", true},
          Case{0, true, "failed: no fill: no ad available for unit inter-1", false},
          Case{1, false, "failed: the ad network was not started with an app id (unit inter-1)", false}}) {
        bh::AdNetwork net(instant(c.fill_rate));
        if (c.start) net.start("app-1");
        Recorder rec;
        bh::InterstitialAd ad(net, "inter-1");
        rec.watch_loads(ad);
        ad.load(bh::AdRequestBuilder().build());
        ASSERT_TRUE(net.wait_idle());
        // Stops the test when no event came, since threads[0] is read next.
        ASSERT_EQ(rec.events, std::vector<std::string>{c.event});
        EXPECT_NE(rec.threads[0], std::this_thread::get_id());
        EXPECT_EQ(rec.threads[0], net.worker_thread_id());
        EXPECT_EQ(ad.is_loaded(), c.loaded);
    }
}

// The outcome of 24 loads is written as a string of L and F, so two networks with the same seed
// can be compared in one step.
TEST(AdNetwork, ASeedGivesTheSameFillsAndALoadInFlightIsNotDoubled) {
    auto outcomes = [](uint64_t seed) {
        auto s = instant(0.5);
        s.seed = seed;
        bh::AdNetwork net(s);
        net.start("app");
        Recorder rec;
        auto& ad = net.rewarded_video();
        rec.watch_loads(ad);
        std::string pattern;
        for (int i = 0; i < 24; ++i) {
            ad.load(bh::AdRequest{}, "r");
            EXPECT_TRUE(net.wait_idle());
            pattern += ad.is_loaded() ? 'L' : 'F';
            if (ad.is_loaded()) {  // spend it so the next load asks the network again
                ad.show();
                // One jump of 10 s passes the whole countdown, so the close button is there for
                // the click.
                net.display().tick(10);
                net.display().click(kClose.x + 1, kClose.y + 1);
                // Show events come on the worker here; waiting lets them finish before the next
                // load is asked for.
                EXPECT_TRUE(net.wait_idle());
            }
        }
        return pattern;
    };
    std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    // At a fill rate of 0.5 both letters should turn up. Without these checks a network that
    // ignored the rate and always filled would still pass the comparison above.
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos);

    // Repeated loads while one runs (the game asks on every query) count, but yield one ad.
    bh::AdNetwork net(instant());
    net.start("app");
    Recorder rec;
    rec.watch_loads(net.rewarded_video());
    // With no delay the first load may be running or already done when the next call comes. Either
    // way just one AdLoaded may follow.
    for (int i = 0; i < 3; ++i) net.rewarded_video().load(bh::AdRequest{}, "r");
    ASSERT_TRUE(net.wait_idle());
    EXPECT_EQ(net.load_calls(bh::AdKind::RewardedVideo), 3);
    EXPECT_EQ(rec.take(), std::vector<std::string>{"AdLoaded(unit=r)"});
}

// The parameter is show_events_on_worker, so the same walk through a rewarded ad is checked for
// both threads.
class RewardedShow : public ::testing::TestWithParam<bool> {};

// Follows one ad through its whole life: shown too early, loaded, shown, clicked during the
// countdown, rewarded, closed, refused a second show, and loaded again.
TEST_P(RewardedShow, RewardsWhenTheCountdownEndsClosesOnClickAndNeedsAReload) {
    const bool on_worker = GetParam();
    bh::World world;
    auto& net = world.set_service(std::make_shared<bh::AdNetwork>(instant(1, on_worker)));
    bh::AdNetwork::initialize(world, "app");  // the world's network is its current one
    auto& ad = bh::RewardedVideoAd::instance(world);
    ASSERT_EQ(&ad, &net.rewarded_video());
    Recorder rec;
    rec.watch_rewarded(ad);
    auto& display = net.display();

    ad.show();  // nothing loaded: nothing shown
    EXPECT_FALSE(display.overlay_shown());
    ad.load(bh::AdRequestBuilder().add_test_device("SIMULATOR").add_test_device("dev-9").build(),
            "reward-unit");
    ASSERT_TRUE(net.wait_idle());
    EXPECT_EQ(ad.last_request().test_devices(), (std::vector<std::string>{"SIMULATOR", "dev-9"}));
    ASSERT_TRUE(ad.is_loaded());
    // Drops the AdLoaded event, so the next take() holds show events alone.
    rec.take();

    ad.show();
    // Showing uses the load up at once, not when the ad closes.
    EXPECT_FALSE(ad.is_loaded());
    ASSERT_TRUE(display.overlay_shown());
    auto view = display.overlay();
    EXPECT_EQ(view.kind, bh::AdKind::RewardedVideo);
    EXPECT_FLOAT_EQ(view.seconds_left, 5);
    EXPECT_FALSE(view.close_visible);
    // Leaves about 0.1 s of the 5 s countdown, so the close button must still be missing.
    tick_seconds(display, 4.9f);
    EXPECT_TRUE(display.click(kClose.x + 1, kClose.y + 1));  // no button yet: a click on the ad itself
    ASSERT_TRUE(net.wait_idle());
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"AdOpening(unit=reward-unit)", "AdStarted(unit=reward-unit)",
                                        "AdLeftApplication(unit=reward-unit)"}));
    EXPECT_TRUE(display.overlay_shown());

    // 4.9 s and 0.2 s make 5.1 s, past the end of the countdown. The time left must then read
    // exactly 0 and not run on to -0.1.
    tick_seconds(display, 0.2f);
    view = display.overlay();
    EXPECT_TRUE(view.close_visible);
    EXPECT_EQ(view.seconds_left, 0);
    ASSERT_TRUE(net.wait_idle());
    // Read in place and not with take(), which would clear the thread ids that the next line
    // needs.
    EXPECT_EQ(rec.events, std::vector<std::string>{"reward coins 10"});
    // With show events on the worker the two ids must differ; otherwise they must be equal.
    EXPECT_EQ(rec.threads[0] == std::this_thread::get_id(), !on_worker);
    rec.take();

    EXPECT_TRUE(display.click(kClose.x + 1, kClose.y + 1));
    EXPECT_FALSE(display.overlay_shown());
    EXPECT_FALSE(display.click(10, 10));  // nothing shown: the game gets the click
    ASSERT_TRUE(net.wait_idle());
    EXPECT_EQ(rec.events, std::vector<std::string>{"AdClosed(unit=reward-unit)"});
    EXPECT_EQ(rec.threads[0] == std::this_thread::get_id(), !on_worker);

    ad.show();  // shown once; a second show needs a new load
    EXPECT_FALSE(display.overlay_shown());
    ad.load(bh::AdRequest{}, "reward-unit");
    ASSERT_TRUE(net.wait_idle());
    EXPECT_TRUE(ad.is_loaded());
}

INSTANTIATE_TEST_SUITE_P(ShowEvents, RewardedShow, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnWorker" : "OnMainThread"; });

TEST(AdNetwork, HeadlessAutoCloseAfterTheSetTicksRewardsOnlyPastTheCountdown) {
    struct Case {
        int ticks;
        int ticks_to_close;
        bool rewarded;
    };
    // 5 s at 0.02 s a tick is 250 ticks.
    for (const Case& c : {Case{10, 10, false}, Case{bh::AdSettings::headless_auto_close_ticks, 300, true}}) {
        // Show events come on this thread, inside show() and tick(), so take() after the loop
        // needs no wait_idle.
        auto s = instant(1, false);
        // 10 ticks are 0.2 s, so that ad closes long before its countdown ends and earns nothing.
        // 300 ticks are 6 s, so the reward comes at about tick 250 and the close 50 ticks later.
        s.auto_close_ticks = c.ticks;
        bh::AdNetwork net(s);
        net.start("app");
        Recorder rec;
        auto& ad = net.rewarded_video();
        rec.watch_rewarded(ad);
        ad.load(bh::AdRequest{}, "r");
        ASSERT_TRUE(net.wait_idle());
        ad.show();
        rec.take();
        int ticks = 0;
        // The bound of 1000 ends the loop if the ad never closes; the tick count below then fails.
        while (net.display().overlay_shown() && ticks < 1000) {
            net.display().tick(0.02f);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks_to_close);
        std::vector<std::string> want{"AdClosed(unit=r)"};
        // The reward goes in front because the countdown ends before the ad closes.
        if (c.rewarded) want.insert(want.begin(), "reward coins 10");
        EXPECT_EQ(rec.take(), want);
    }
}

TEST(AdNetwork, InterstitialShowsOnceAndADestroyedOneRaisesNothing) {
    bh::AdNetwork net(instant(1, false));
    net.start("app");
    auto& display = net.display();
    Recorder rec;
    bh::InterstitialAd ad(net, "inter");
    rec.watch_loads(ad);
    rec.watch_shows(ad);
    ad.load(bh::AdRequest{});
    ASSERT_TRUE(net.wait_idle());
    ad.show();
    EXPECT_FALSE(ad.is_loaded());
    EXPECT_FLOAT_EQ(display.overlay().seconds_left, 3);
    // Just past the interstitial's 3 s countdown, so the click that follows finds the close
    // button.
    tick_seconds(display, 3.1f);
    display.click(kClose.x + kClose.w / 2, kClose.y + kClose.h / 2);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"AdLoaded(unit=inter)", "AdOpening(unit=inter)",
                                                    "AdClosed(unit=inter)"}));

    // Destroyed while shown: it leaves the screen without a closed event.
    bh::InterstitialAd second(net, "inter-2");
    // Only its shows are watched, so its AdLoaded is not in the final list.
    rec.watch_shows(second);
    second.load(bh::AdRequest{});
    ASSERT_TRUE(net.wait_idle());
    second.show();
    ASSERT_TRUE(display.overlay_shown());
    second.destroy();
    EXPECT_FALSE(display.overlay().shown);
    tick_seconds(display, 4);
    EXPECT_FALSE(display.overlay_shown());
    // Loading and showing after destroy() must do nothing: the list below still holds the one
    // AdOpening from before it.
    second.load(bh::AdRequest{});
    second.show();
    ASSERT_TRUE(net.wait_idle());
    EXPECT_EQ(rec.take(), std::vector<std::string>{"AdOpening(unit=inter-2)"});
}

TEST(AdNetwork, AnAdFreedWhileTheWorkerIsBusyGetsNoEvent) {
    bh::AdNetwork net(instant());
    net.start("app");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> blocked;
    bh::InterstitialAd first(net, "first");
    // Runs on the worker. It reports that it has started and then holds the worker until the test
    // lets go, so the second ad's load cannot be delivered meanwhile.
    first.on_loaded.subscribe([&](bh::InterstitialAd&, const bh::AdEventArgs&) {
        blocked.set_value();
        released.wait();
    });
    auto second = std::make_unique<bh::InterstitialAd>(net, "second");
    bool second_heard = false;
    second->on_loaded.subscribe([&](bh::InterstitialAd&, const bh::AdEventArgs&) { second_heard = true; });
    first.load(bh::AdRequest{});
    second->load(bh::AdRequest{});
    ASSERT_EQ(blocked.get_future().wait_for(5s), std::future_status::ready);
    second.reset();  // its load is still queued behind the blocked worker
    // Must come after the reset, or the worker could reach the second ad while it still exists.
    release.set_value();
    ASSERT_TRUE(net.wait_idle());
    EXPECT_FALSE(second_heard);
}

TEST(AdNetwork, BannerIsAStripThatShowsHidesAndGoes) {
    bh::AdNetwork net(instant());
    net.start("app");
    bh::BannerAd bottom(net, "banner", bh::AdSize::smart_banner(), bh::AdPosition::Bottom);
    bh::BannerAd top(net, "top", bh::AdSize::standard_banner(), bh::AdPosition::Top);
    // Creating a banner puts nothing on screen; its strip appears once its load is done.
    EXPECT_TRUE(net.display().banners().empty());
    bottom.load(bh::AdRequest{});
    top.load(bh::AdRequest{});
    ASSERT_TRUE(net.wait_idle());
    auto strips = net.display().banners();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].unit_id, "banner");
    // The screen is 1280 by 720: the smart banner takes the full width at y = 720 - 50 = 670, and
    // the 320-wide one is centred at x = (1280 - 320) / 2 = 480.
    EXPECT_EQ(strips[0].rect, (bh::AdRect{0, 670, 1280, 50}));
    EXPECT_EQ(strips[1].rect, (bh::AdRect{480, 0, 320, 50}));
    // Hiding takes the strip off the list but keeps the load, so show() brings it back without
    // another one.
    bottom.hide();
    EXPECT_EQ(net.display().banners().size(), 1u);
    bottom.show();
    EXPECT_TRUE(bottom.is_visible());
    top.destroy();
    ASSERT_EQ(net.display().banners().size(), 1u);
    EXPECT_EQ(net.display().banners()[0].unit_id, "banner");
}

TEST(AdNetwork, ShutdownWithALoadInFlightDropsItAndJoins) {
    auto s = instant();
    s.load_delay = 60;  // far longer than the test may run: shutdown must not wait for it
    // The recorder and the ad are declared outside the block so that both outlive the network.
    Recorder rec;
    std::unique_ptr<bh::InterstitialAd> ad;
    {
        // Destroyed at the end of the block with two loads pending, one for an ad the test owns
        // and one for the network's own rewarded ad.
        bh::AdNetwork net(s);
        net.start("app");
        ad = std::make_unique<bh::InterstitialAd>(net, "inter");
        rec.watch_loads(*ad);
        rec.watch_loads(net.rewarded_video());
        ad->load(bh::AdRequest{});
        net.rewarded_video().load(bh::AdRequest{}, "r");
    }
    // The ad outlives its network: its calls are harmless and nothing was raised.
    ad->load(bh::AdRequest{});
    ad->show();
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_TRUE(rec.take().empty());
}

TEST(AdEvent, UnsubscribeStopsAHandlerEvenFromInsideIt) {
    bh::AdNetwork net(instant());
    net.start("app");
    bh::InterstitialAd ad(net, "inter");
    int calls = 0;
    // Declared before the handler so the handler can capture it by reference. It gets its real
    // value when subscribe returns, before the first raise.
    bh::AdEvent<bh::InterstitialAd, bh::AdEventArgs>::Token token = 0;
    token = ad.on_loaded.subscribe([&](bh::InterstitialAd&, const bh::AdEventArgs&) {
        ++calls;
        // Removes the handler while raise() is still calling it, which the event has to survive.
        // The second raise then finds no one to call.
        EXPECT_TRUE(ad.on_loaded.unsubscribe(token));
    });
    ad.on_loaded.raise(ad, {"AdLoaded", "inter"});
    ad.on_loaded.raise(ad, {"AdLoaded", "inter"});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ad.on_loaded.unsubscribe(token));
    EXPECT_EQ(ad.on_loaded.subscriber_count(), 0u);
}

// How the game takes an ad event: the handler only posts; the work runs on the main thread in the
// next frame.
TEST(AdNetwork, EventsHandedToTheMainThreadRunInTheFrame) {
    // Declared before the network, so it is destroyed after it and the worker never posts to a
    // world that is gone.
    bh::World world;
    world.scenes().add("S", [](bh::World&) {});
    world.load_scene_now("S");
    bh::AdNetwork net(instant());
    net.start("app");
    std::thread::id ran_on;
    std::string text;
    auto& ad = net.rewarded_video();
    ad.on_loaded.subscribe([&](bh::RewardedVideoAd&, const bh::AdEventArgs& a) {
        // The arguments are copied into the posted job because the handler's reference need not
        // last until the next frame.
        world.main_thread().post([&, a] {
            ran_on = std::this_thread::get_id();
            text = a.describe();
        });
    });
    ad.load(bh::AdRequest{}, "r");
    ASSERT_TRUE(net.wait_idle());
    // The handler has run on the worker by now, but the posted job waits for step().
    EXPECT_TRUE(text.empty());
    world.step();
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_EQ(text, "AdLoaded(unit=r)");
}
