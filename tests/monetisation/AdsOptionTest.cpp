/*
 * Checks how the ads word on the command line becomes ad settings, and how an ad network with
 * those settings behaves inside a running world. The option tests go through parse and compare the
 * settings or the error text. The world tests mostly build a Wired, load an ad, wait until the
 * network is idle and then step frame by frame, so that a press, a countdown or an event falls on
 * a known frame. Event handlers count into locals, which are read after the network or a further
 * frame has delivered the events. The command line tests run the app itself and look at its exit
 * code and trace.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AdsOption.h"
#include "app/App.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/CommandLine.h"
#include "support/UiFixture.h"

namespace {

// Parsing starts from the fill settings, so arguments without the option should leave those as the
// result.
testing_support::ParsedOption<bh::AdSettings> parse(std::vector<std::string> args) {
    return testing_support::parse_option(&app::add_ads_option, bh::AdSettings::fill(), std::move(args));
}

// EXPECT is used because ASSERT can't be used in a function that returns a value. A script that
// does not parse still fails the test, and the empty list lets the Wired constructor carry on.
std::vector<bh::InputEvent> script(const char* text) {
    auto events = bh::parse_input_script(text, "t");
    EXPECT_TRUE(events) << events.error;
    return events ? *events : std::vector<bh::InputEvent>{};
}

}  // namespace

TEST(AdsOption, TheWordChoosesTheNetworkBehaviour) {
    struct Case {
        std::vector<std::string> args;
        double fill_rate;
        float delay;
    };
    // No option and the word fill must give the same settings. Against them nofill changes the
    // rate and keeps the delay, while slow keeps the rate and raises the delay from 0.3 to 5. The
    // last case gives option and word as a single argument.
    for (const Case& c :
         {Case{{}, 1, 0.3f}, Case{{"--ads", "fill"}, 1, 0.3f}, Case{{"--ads", "nofill"}, 0, 0.3f},
          Case{{"--ads", "slow"}, 1, 5.0f}, Case{{"--ads=nofill"}, 0, 0.3f}}) {
        auto p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.settings.fill_rate, c.fill_rate);
        EXPECT_FLOAT_EQ(p.settings.load_delay, c.delay);
    }
}

TEST(AdsOption, AWrongWordIsOneLineThatNamesItAndTheChoices) {
    // The match is case-sensitive, so FILL is refused. An empty word still counts as a word and is
    // quoted in the message, unlike the bare option at the end of the test.
    for (const char* word : {"FILL", "sometimes", ""}) {
        auto p = parse({"--ads", word});
        EXPECT_FALSE(p.ok) << word;
        EXPECT_EQ(p.error,
                  std::string("--ads: unknown choice \"") + word + "\"; expected fill, nofill or slow");
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(parse({"--ads"}).ok) << "the word is required";
}

namespace {

/// A world wired as the app wires it: input, then the ads, then the UI, with a full-screen
/// button under everything that counts the clicks the game would see.
struct Wired {
    // Must stay the first member: members are initialised in declaration order, and input is bound
    // from the world.
    bh::World world;
    bh::Input& input = bh::install_input(world);
    bh::AdNetwork* net = nullptr;
    int clicks = 0;

    explicit Wired(bh::AdSettings s, bool headless, const char* input_script = "") {
        // The settings are a copy, so the caller's stay as they were. With no delay, a test needs
        // no more than wait_idle, or a headless frame, to have its ad loaded.
        s.load_delay = 0;
        input.set_source(std::make_unique<bh::ScriptInputSource>(script(input_script)));
        net = &app::install_ads(world, s, headless);
        bh::UiSystem::install(world);
        world.scenes().add("S", [this](bh::World& w) {
            auto& o = testing_support::whole_screen_element(w);
            // The listener holds the address of this Wired, so an instance must not be copied or
            // moved once built.
            o.add_component<bh::Button>().add_listener([this] { ++clicks; });
        });
        world.load_scene_now("S");
        net->start("app");
    }
};

}  // namespace

TEST(InstallAds, TheNetworkIsAWorldServiceAndTheCurrentOne) {
    // The nofill rate of 0 differs from the default of 1, so reading 0 back below shows that the
    // settings passed in arrived.
    Wired w(bh::AdSettings::nofill(), false);
    EXPECT_EQ(w.world.service<bh::AdNetwork>(), w.net);
    EXPECT_EQ(&bh::AdNetwork::current(w.world), w.net);
    EXPECT_EQ(&bh::RewardedVideoAd::instance(w.world), &w.net->rewarded_video());
    EXPECT_EQ(w.net->settings().fill_rate, 0);
    EXPECT_EQ(w.net->settings().auto_close_ticks, 0) << "a window waits for the player's click";
}

TEST(InstallAds, APressOnAShownAdGoesToTheAdAndNeverToTheGame) {
    // Frame 3: a click while nothing is shown reaches the game. Frame 5: an ad is up; the press
    // on its (not yet visible) close button is a click on the ad. Frame 300: the press on the
    // visible close button closes it. Frame 310: the game gets clicks again.
    Wired w(bh::AdSettings::fill(), false,
            "3 down 640 360\n3 up 640 360\n"
            "5 down 1210 40\n6 up 1210 40\n"
            "300 down 1210 40\n301 up 1210 40\n"
            "310 down 640 360\n311 up 640 360\n");
    // Loaded before the first frame but shown after frame 3, so the first click meets an ad that
    // is ready yet not on screen.
    bh::InterstitialAd ad(*w.net, "inter");
    ad.load(bh::AdRequest{});
    ASSERT_TRUE(w.net->wait_idle());
    for (int f = 1; f <= 3; ++f) w.world.step();
    EXPECT_EQ(w.clicks, 1);
    ad.show();
    ASSERT_TRUE(w.net->display().overlay_shown());
    int left_app = 0, closed = 0;
    ad.on_leaving_application.subscribe([&](bh::InterstitialAd&, const bh::AdEventArgs&) { ++left_app; });
    ad.on_closed.subscribe([&](bh::InterstitialAd&, const bh::AdEventArgs&) { ++closed; });
    for (int f = 4; f <= 6; ++f) {
        w.world.step();
        // The script presses on frame 5 and releases on frame 6, yet the input must show neither:
        // the press is withheld from everything that polls the pointer, not just from the button.
        EXPECT_FALSE(w.input.pointer_down() || w.input.pointer_held() || w.input.pointer_up())
            << "frame " << f;
    }
    EXPECT_EQ(w.clicks, 1);
    ASSERT_TRUE(w.net->wait_idle());
    EXPECT_EQ(left_app, 1);
    // The countdown runs on the frame's unscaled time: 3 s is 150 frames of 0.02 s.
    for (int f = 7; f < 300; ++f) w.world.step();
    EXPECT_TRUE(w.net->display().overlay().close_visible);
    w.world.step();  // frame 300: the close button
    EXPECT_FALSE(w.net->display().overlay_shown());
    // The script holds the pointer down until frame 301. The remainder of the press that closed
    // the ad must not leak into the game.
    EXPECT_FALSE(w.input.pointer_held());
    for (int f = 301; f <= 312; ++f) w.world.step();
    ASSERT_TRUE(w.net->wait_idle());
    EXPECT_EQ(closed, 1);
    // Of the four scripted clicks, those of frames 3 and 310 count; those of frames 5 and 300
    // belonged to the ad.
    EXPECT_EQ(w.clicks, 2);
}

TEST(InstallAds, HeadlessRunsCloseAShownAdByThemselvesAfterTheSetTicks) {
    Wired w(bh::AdSettings::fill(), true);
    EXPECT_EQ(w.net->settings().auto_close_ticks, bh::AdSettings::headless_auto_close_ticks);
    auto& rv = w.net->rewarded_video();
    int rewarded = 0, closed = 0;
    rv.on_rewarded.subscribe([&](bh::RewardedVideoAd&, const bh::AdReward&) { ++rewarded; });
    rv.on_closed.subscribe([&](bh::RewardedVideoAd&, const bh::AdEventArgs&) { ++closed; });
    rv.load(bh::AdRequest{}, "r");
    // One step replaces wait_idle here, because a headless frame waits for the event of the load
    // begun before it.
    w.world.step();
    rv.show();
    ASSERT_TRUE(w.net->display().overlay_shown());
    int frames = 0;
    // The bound makes an ad that never closes fail the count below instead of hanging the test.
    while (w.net->display().overlay_shown() && frames < 1000) {
        w.world.step();
        ++frames;
    }
    EXPECT_EQ(frames, bh::AdSettings::headless_auto_close_ticks);
    // The events of the closing frame are handed over on the next one, so the counters are read
    // after one more step.
    w.world.step();
    EXPECT_EQ(rewarded, 1) << "past the countdown: a headless run earns its reward";
    EXPECT_EQ(closed, 1);
}

TEST(InstallAds, HeadlessFramesGetTheEventsOfTheFrameBeforeWhateverTheLoadTakes) {
    // A real delay: the next frame waits for it instead of running on without the event.
    auto slowish = bh::AdSettings::fill();
    slowish.load_delay = 0.15f;
    // Built by hand because Wired would set the load delay to 0.
    bh::World world;
    world.scenes().add("S", [](bh::World&) {});
    world.load_scene_now("S");
    app::install_ads(world, slowish, true);
    bh::AdNetwork& n = *world.service<bh::AdNetwork>();
    n.start("app");
    uint64_t handled_at = 0;
    n.rewarded_video().on_loaded.subscribe([&](bh::RewardedVideoAd&, const bh::AdEventArgs&) {
        // The frame number is read in work posted to the main thread, so it tells when that thread
        // handled the event, not when the network raised it.
        world.main_thread().post([&] { handled_at = world.time().frame_count(); });
    });
    world.step();  // frame 1 asks
    n.rewarded_video().load(bh::AdRequest{}, "r");
    auto t0 = std::chrono::steady_clock::now();
    world.step();  // frame 2 waits for it and hands it over
    // The load starts just before the clock is read, so the bound sits 10 ms under the delay of
    // 150 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
    EXPECT_EQ(handled_at, 2u);
}

TEST(InstallAds, TheBannerAndTheOverlayAreDrawnOverEverything) {
    auto renderer = bh::Renderer::offscreen();
    ASSERT_TRUE(renderer) << renderer.error;
    Wired w(bh::AdSettings::fill(), false);
    bh::Renderer& r = bh::Renderer::install(w.world, *renderer);
    bh::BannerAd banner(*w.net, "banner", bh::AdSize::smart_banner(), bh::AdPosition::Bottom);
    banner.load(bh::AdRequest{});
    ASSERT_TRUE(w.net->wait_idle());
    w.world.step();  // the first frame with a renderer adds the ads' overlay
    // The overlay was added during the step before; this one draws with it in place.
    w.world.step();
    auto strip = r.read_pixel(4, 710);
    // Rows count from the top: row 710 lies in the bottom banner and row 600 above it.
    EXPECT_EQ((std::array<int, 3>{strip[0], strip[1], strip[2]}), (std::array<int, 3>{38, 44, 56}));
    auto above = r.read_pixel(4, 600);
    EXPECT_NE(above[0], 38);

    bh::InterstitialAd ad(*w.net, "inter");
    ad.load(bh::AdRequest{});
    ASSERT_TRUE(w.net->wait_idle());
    ad.show();
    w.world.step();
    auto corner = r.read_pixel(100, 100);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 40) << "a dark panel over the whole screen";
    auto button = r.read_pixel(static_cast<int>(bh::AdDisplay::kCloseButton.x + 2),
                               static_cast<int>(bh::AdDisplay::kCloseButton.y + 2));
    EXPECT_LT(button[0], 100) << "no close button during the countdown";
    // The countdown lasts 3 s, so 3.1 s in one tick passes it.
    w.net->display().tick(3.1f);  // past the countdown, without drawing every frame of it
    w.world.step();
    button = r.read_pixel(static_cast<int>(bh::AdDisplay::kCloseButton.x + 2),
                          static_cast<int>(bh::AdDisplay::kCloseButton.y + 2));
    EXPECT_GT(button[0], 200) << "the close button after it";
}

using testing_support::run_app;
using testing_support::slurp;

TEST(AdsCommandLine, AWrongWordExitsWithTwo) {
    // The other arguments are valid, so the exit code can come from the ads option alone, first
    // with a wrong word and then with none.
    EXPECT_EQ(run_app({"--headless", "--frames", "1", "--ads", "bogus"}), 2);
    EXPECT_EQ(run_app({"--headless", "--frames", "1", "--ads"}), 2);
}

TEST(AdsCommandLine, TheWordReachesTheNetworkOfAHeadlessRun) {
    namespace fs = std::filesystem;
    using testing_support::run_app;
    using testing_support::slurp;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("bowhold-ads-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* word : {"fill", "nofill"}) {
        std::string trace = (dir / (std::string(word) + ".jsonl")).string();
        ASSERT_EQ(run_app({"--headless", "--frames", "3", "--ads", word, "--trace", trace, "--data-dir",
                           (dir / "data").string()}),
                  0);
        std::string t = slurp(trace);
        const std::string what = std::string(word) == "fill" ? "loaded" : "failed";
        // The search is for exact text, so a change to the order of the keys in the trace breaks
        // it. A nofill run must still exit with 0: an ad that fails to load is not a failure of
        // the app.
        for (const char* kind : {"banner", "interstitial", "rewarded"})
            EXPECT_NE(
                t.find(std::string("\"event\":\"ad\",\"kind\":\"") + kind + "\",\"what\":\"" + what + "\""),
                std::string::npos)
                << word << " " << kind;
    }
    fs::remove_all(dir);
}
