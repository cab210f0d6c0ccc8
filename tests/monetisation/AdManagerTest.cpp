/*
 * Runs the game's ad controller against an ad network that lives in the same process, and checks
 * loads, shows, payment, cooldown, reloads and clean-up. A test builds the world first, then the
 * controller, then steps once so that the controller starts and asks for its ads. Load results,
 * and show events when so configured, come from the network's worker thread, and the controller's
 * answer waits for the next world step on the main thread. That is why settle() follows most
 * actions, and why checks placed before it expect nothing to have changed yet. Time inside a shown
 * ad moves only as the tests tick the display.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/data/Savedatamanager.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/Test.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "support/CommandLine.h"

namespace fs = std::filesystem;

namespace {

constexpr bh::AdRect kClose = bh::AdDisplay::kCloseButton;

// A fill rate of 1 makes loads succeed and 0 makes them fail. The zero delay means a load needs no
// waiting beyond the worker going idle.
bh::AdSettings instant(double fill_rate = 1, bool show_events_on_worker = true) {
    bh::AdSettings s;
    s.load_delay = 0;
    s.fill_rate = fill_rate;
    s.show_events_on_worker = show_events_on_worker;
    s.reward_amount = 999;  // the game pays its own 30, whatever the network's item says
    return s;
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count separately:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

/// Notes the thread that raises a record holder.
struct ThreadNote {
    // One entry for each raise, so the size also tells how many times the holder was raised.
    std::vector<std::thread::id> threads;
    void changed() { threads.push_back(std::this_thread::get_id()); }
};

/// A headless world with a record, an alarm-text layer and an ad network (a world service) with the
/// given settings; the controller is made by the test.
struct AdsFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<bh::World> world;
    std::shared_ptr<bh::Trace> trace;
    // This pointer and the two after it own nothing. They point into the world or its services and
    // are dead once TearDown resets the world.
    bh::AdNetwork* net = nullptr;
    UserDataClass* rec = nullptr;
    bh::GameObject* alarm_parent = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("bowhold-ads-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // A parameterised test's name has a slash in it, which makes the path one level deeper, so
        // the parent directories must be created too.
        fs::create_directories(dir);
        bh::storage::set_data_dir_override(dir.string());
        // The sink captures the fixture, so TearDown has to replace it before the fixture goes
        // away.
        bh::set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        world.reset();  // objects first, then the services: the network outlives the controller
        bh::set_log_sink({});
        bh::storage::set_data_dir_override("");
        fs::remove_all(dir);
    }

    void make_world(const bh::AdSettings& settings) {
        world = std::make_unique<bh::World>();
        trace = std::make_shared<bh::Trace>();
        ASSERT_EQ(trace->open((dir / "trace.jsonl").string()).error, "");
        world->set_service(trace);
        net = &world->set_service(std::make_shared<bh::AdNetwork>(settings));
        world->scenes().add("S", [](bh::World&) {});
        world->load_scene_now("S");
        auto& save = world->create_object("save").add_component<Savedatamanager>();
        save.set_enabled(false);  // no cooldown countdown in these tests: the value stays as set
        save.Userdata = std::make_unique<UserDataClass>();
        rec = save.Userdata.get();
        // The starting balance: the tests expect 100 when nothing is paid and 130 after one
        // reward.
        rec->coin(100);
        // The alarm layer: each alarm text is a template whose child 0 has the text.
        auto& ui_obj = world->create_object("UIs");
        alarm_parent = &world->create_object("alarms", &ui_obj.transform());
        // The object is inactive while the component is added and its fields are filled, so that
        // it is switched on only with the alarm parent and the template in place.
        ui_obj.set_active(false);
        auto& ui = ui_obj.add_component<UIs>();
        ui.Temptext_Parent_Obj = alarm_parent;
        ui.tmptextObj = bh::Template("alarm", [](bh::GameObject& root) {
            root.world().create_object("label", &root.transform()).add_component<bh::Text>();
        });
        ui_obj.set_active(true);
    }

    AdManager& make_manager(const std::string& name = "AdManager") {
        return world->create_object(name).add_component<AdManager>();
    }
    /// Lets the worker finish, then runs a frame so the main thread handles what it posted.
    void settle() {
        // The order matters: a step taken before the worker is idle could run too early to handle
        // what the worker has yet to post. Work started by that step itself, such as a reload,
        // needs another settle().
        ASSERT_TRUE(net->wait_idle());
        world->step();
    }
    std::vector<std::string> alarms() const {
        std::vector<std::string> out;
        // An alarm without a child is skipped, while a child 0 must have a Text, since the pointer
        // is used unchecked.
        for (bh::Transform* a : alarm_parent->transform().children())
            if (bh::Transform* label = a->child(0))
                out.push_back(label->game_object().get_component<bh::Text>()->text);
        return out;
    }
    void tick_seconds(float s) {
        // Callers ask for a little more than the time they need because the sum of 0.02 steps is
        // rounded: 5.1 s is about 255 ticks, where a 5 s countdown needs 250.
        for (float t = 0; t < s; t += 0.02f) net->display().tick(0.02f);
    }
    // One pixel inside the top left corner of the button.
    void click_close() { net->display().click(kClose.x + 1, kClose.y + 1); }
    std::string trace_text() {
        // The trace is closed before its file is read, so a test calls this once, after the last
        // event it wants to find.
        trace->close();
        return testing_support::slurp((dir / "trace.jsonl").string());
    }
};

}  // namespace

TEST_F(AdsFixture, StartUpStartsTheNetworkAndLoadsBannerInterstitialAndRewardedVideo) {
    make_world(instant());
    AdManager& m = make_manager();
    EXPECT_EQ(AdManager::instance.get(), &m);
    EXPECT_EQ(m.get_appID(), AdManager::kDefaultAppID);
    EXPECT_FALSE(net->started()) << "the network starts at first run, not at creation";
    world->step();
    EXPECT_EQ(net->app_id(), AdManager::kDefaultAppID);
    ASSERT_TRUE(m.bannerview && m.interstitialAd);
    ASSERT_EQ(m.rewardAd, &net->rewarded_video());
    // The load calls are counted as soon as they are made, so these checks hold before the worker
    // has finished any load.
    EXPECT_EQ(net->load_calls(bh::AdKind::Banner), 1);
    EXPECT_EQ(net->load_calls(bh::AdKind::Interstitial), 1);
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), 1);
    EXPECT_EQ(m.rewardAd->unit_id(), AdManager::kDefaultRewardID);
    EXPECT_TRUE(m.rewardAd->last_request().test_devices().empty());
    settle();
    EXPECT_TRUE(m.rewardAd->is_loaded());
    EXPECT_TRUE(m.interstitialAd->is_loaded());
    // The banner is a smart strip at the bottom, visible once loaded; the two switches work it.
    auto strips = net->display().banners();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].unit_id, AdManager::kDefaultBannerID);
    // A strip 50 high across the 1280x720 screen, so its top is at 720 - 50 = 670.
    EXPECT_EQ(strips[0].rect, (bh::AdRect{0, 670, 1280, 50}));
    m.hideBanner();
    EXPECT_TRUE(net->display().banners().empty());
    m.ShowBannerAd();
    EXPECT_EQ(net->display().banners().size(), 1u);
    std::string t = trace_text();
    for (const char* kind : {"banner", "interstitial", "rewarded"})
        EXPECT_EQ(count_of(t, std::string("\"event\":\"ad\",\"kind\":\"") + kind + "\",\"what\":\"loaded\""),
                  1)
            << kind;
}

TEST_F(AdsFixture, SettingsChangeTheIdsUsed) {
    make_world(instant());
    AdManager& m = make_manager();
    // The ids must be set between adding the component and the first step, because the start in
    // that step hands them to the network.
    m.set_appID("authored-app");
    m.set_rewardID("authored-reward");
    m.set_fullscreenadID("authored-inter");
    m.set_bannerID("authored-banner");
    world->step();
    settle();
    EXPECT_EQ(net->app_id(), "authored-app");
    EXPECT_EQ(m.rewardAd->unit_id(), "authored-reward");
    EXPECT_EQ(m.interstitialAd->unit_id(), "authored-inter");
    EXPECT_EQ(m.bannerview->unit_id(), "authored-banner");
}

// The parameter says whether show events are raised on the network's worker thread. The same
// payment rules must hold both ways.
class RewardedAd : public AdsFixture, public ::testing::WithParamInterface<bool> {};

// The road of a rewarded video: its rewarded event arrives on the network's worker thread, is
// handed to the main thread, and there adds exactly 30 coins and starts the 180 s cooldown; the
// closed event then shows the alarm text and starts the next load.
TEST_P(RewardedAd, AddsThirtyCoinsAndStartsTheCooldownOnTheMainThread) {
    const bool on_worker = GetParam();
    make_world(instant(1, on_worker));
    AdManager& m = make_manager();
    world->step();
    settle();
    ASSERT_TRUE(m.isRewardAd_Possible());
    // Both notes are registered by address, so they are removed at the end of the test, while the
    // record they listen to still exists.
    ThreadNote coins, cooldown;
    rec->coinevent().add(&coins, &ThreadNote::changed);
    rec->left_rewardad_timechange_Event().add(&cooldown, &ThreadNote::changed);
    std::vector<std::thread::id> raised_on;
    // This notes where the network raises the event, whereas the two notes above show where the
    // record is changed as a result.
    net->rewarded_video().on_rewarded.subscribe(
        [&](bh::RewardedVideoAd&, const bh::AdReward&) { raised_on.push_back(std::this_thread::get_id()); });

    const int loads_before = net->load_calls(bh::AdKind::RewardedVideo);
    m.rewardAdShow();
    ASSERT_TRUE(net->display().overlay_shown());
    EXPECT_FALSE(m.rewardAd->is_loaded()) << "shown once: no longer loaded";
    tick_seconds(5.1f);  // the countdown ends: the reward point
    // Waiting for the worker also keeps the test from reading raised_on while the worker may still
    // be adding to it.
    ASSERT_TRUE(net->wait_idle());
    ASSERT_EQ(raised_on.size(), 1u);
    if (on_worker) {
        EXPECT_EQ(raised_on[0], net->worker_thread_id());
    }
    EXPECT_EQ(rec->coin(), 100) << "nothing is paid off the main thread or outside a frame";
    EXPECT_EQ(rec->Get_left_rewardad_time(), 0);
    world->step();
    // Each amount is checked against the game's constant and against the plain number, so a
    // changed constant fails here as well.
    EXPECT_EQ(rec->coin(), 100 + GameManager::adrewardcoin);
    EXPECT_EQ(rec->coin(), 130);
    EXPECT_EQ(rec->Get_left_rewardad_time(), GameManager::rewardAdIntervaltime);
    EXPECT_EQ(rec->Get_left_rewardad_time(), 180);
    ASSERT_EQ(coins.threads.size(), 1u);
    EXPECT_EQ(coins.threads[0], std::this_thread::get_id());
    ASSERT_EQ(cooldown.threads.size(), 1u);
    EXPECT_EQ(cooldown.threads[0], std::this_thread::get_id());

    click_close();
    EXPECT_FALSE(net->display().overlay_shown());
    EXPECT_TRUE(alarms().empty());
    // This step handles the closed event, which shows the alarm and starts the next load. The
    // second settle() further down waits for that load to finish.
    settle();
    // The closed event's argument in its text form (empty for the stand-in's event), then the words (in
    // Korean "광고를 보셨군요").
    EXPECT_EQ(alarms(), std::vector<std::string>{"You watched an ad"});
    EXPECT_GT(net->load_calls(bh::AdKind::RewardedVideo), loads_before)
        << "the next video starts loading at once";
    settle();
    EXPECT_TRUE(m.rewardAd->is_loaded());
    EXPECT_FALSE(m.isRewardAd_Possible()) << "loaded, but the cooldown runs";
    EXPECT_EQ(rec->coin(), 130);
    rec->coinevent().remove(&coins, &ThreadNote::changed);
    rec->left_rewardad_timechange_Event().remove(&cooldown, &ThreadNote::changed);

    std::string t = trace_text();
    EXPECT_EQ(count_of(t, "\"kind\":\"rewarded\",\"what\":\"shown\""), 1);
    EXPECT_EQ(count_of(t, "\"kind\":\"rewarded\",\"what\":\"rewarded\""), 1);
    EXPECT_EQ(count_of(t, "\"kind\":\"rewarded\",\"what\":\"closed\""), 1);
    EXPECT_LT(t.find("\"what\":\"rewarded\""), t.find("\"what\":\"closed\""));
}

INSTANTIATE_TEST_SUITE_P(ShowEvents, RewardedAd, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnWorker" : "OnMainThread"; });

TEST_F(AdsFixture, ClosingBeforeTheRewardPointPaysNothingButReloads) {
    auto s = instant();
    s.auto_close_ticks = 10;  // closed after 0.2 s, long before the 5 s countdown
    make_world(s);
    AdManager& m = make_manager();
    world->step();
    settle();
    m.rewardAdShow();
    // Half a second is past the automatic close at 0.2 s and well short of the reward point.
    tick_seconds(0.5f);
    EXPECT_FALSE(net->display().overlay_shown());
    // The count is taken before settle() because the closed event, and with it the reload, is
    // handled only in that step.
    const int loads = net->load_calls(bh::AdKind::RewardedVideo);
    settle();
    EXPECT_EQ(rec->coin(), 100);
    EXPECT_EQ(rec->Get_left_rewardad_time(), 0);
    // The alarm text follows the close, not the reward, so it appears even though nothing was
    // paid.
    EXPECT_EQ(alarms().size(), 1u);
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), loads + 1);
    settle();
    EXPECT_TRUE(m.isRewardAd_Possible());
}

TEST_F(AdsFixture, RewardPossibleNeedsALoadedVideoAndNoCooldownAndAsksForALoadEachTime) {
    make_world(instant(0));  // no fill: never loaded
    AdManager& m = make_manager();
    EXPECT_FALSE(m.isRewardAd_Possible()) << "before start: no video object yet";
    world->step();
    settle();
    // Counted after the load made at start has failed, so that only the queries below add to it.
    const int loads = net->load_calls(bh::AdKind::RewardedVideo);
    EXPECT_FALSE(m.isRewardAd_Possible());
    EXPECT_FALSE(m.isRewardAd_Possible());
    EXPECT_FALSE(m.isRewardAd_Possible());
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), loads + 3) << "each query while not loaded asks";
    m.rewardAdShow();  // not loaded: a load, nothing shown
    EXPECT_FALSE(net->display().overlay_shown());
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), loads + 4);
    settle();
    EXPECT_NE(trace_text().find("\"kind\":\"rewarded\",\"what\":\"failed\""), std::string::npos);
}

TEST_F(AdsFixture, RewardPossibleFollowsTheCooldownWhenLoaded) {
    make_world(instant());
    AdManager& m = make_manager();
    world->step();
    settle();
    ASSERT_TRUE(m.rewardAd->is_loaded());
    const int loads = net->load_calls(bh::AdKind::RewardedVideo);
    // A single second left is enough to refuse. Zero and below both count as no cooldown, so a
    // count that runs past zero does not block the video.
    rec->Set_left_rewardad_time(1);
    EXPECT_FALSE(m.isRewardAd_Possible());
    rec->Set_left_rewardad_time(0);
    EXPECT_TRUE(m.isRewardAd_Possible());
    rec->Set_left_rewardad_time(-3);
    EXPECT_TRUE(m.isRewardAd_Possible());
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), loads) << "loaded: the query asks for nothing";
}

// The rewarded video is one process-wide object: a controller that is gone must never be called,
// neither by events raised after it went nor by work it had posted before.
TEST_F(AdsFixture, ADestroyedControllerIsNeverCalledBack) {
    make_world(instant());
    auto& obj = world->create_object("AdManager");
    AdManager& m = obj.add_component<AdManager>();
    world->step();
    settle();
    auto& rewarded = net->rewarded_video();
    const size_t ours = rewarded.on_rewarded.subscriber_count();
    EXPECT_GE(ours, 1u);

    // The reward event is raised on the worker and posted in the very frame the controller goes.
    struct RewardInUpdate : bh::Component {
        bh::AdNetwork* net = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            for (int i = 0; i < 300; ++i) net->display().tick(0.02f);  // reward point, then closed
            // Without this wait the worker might post only after the controller has gone, and the
            // case under test would not arise.
            net->wait_idle();
        }
    };
    m.rewardAdShow();
    ASSERT_TRUE(net->display().overlay_shown());
    settle();  // the opening and started events are handled while it lives
    // An empty queue here means that the work found pending after the next step was posted during
    // that step.
    ASSERT_EQ(world->main_thread().pending(), 0u);
    auto& trigger = world->create_object("trigger").add_component<RewardInUpdate>();
    trigger.net = net;
    net->display().tick(0);  // nothing yet
    world->destroy(obj);
    world->step();  // update raises and posts; the controller is destroyed at the frame's end
    EXPECT_FALSE(AdManager::instance);
    EXPECT_GT(world->main_thread().pending(), 0u) << "the worker did post work for it";
    // No subscriber is left at all, so the controller took its handlers off the shared video as it
    // was destroyed.
    EXPECT_EQ(rewarded.on_rewarded.subscriber_count(), 0u);
    EXPECT_EQ(rewarded.on_closed.subscriber_count(), 0u);
    world->step();  // the posted work finds the controller gone
    world->step();
    EXPECT_EQ(rec->coin(), 100);
    EXPECT_EQ(rec->Get_left_rewardad_time(), 0);
    EXPECT_TRUE(alarms().empty());

    // Later events of the shared video reach nobody of it.
    rewarded.load(bh::AdRequest{}, "r");
    ASSERT_TRUE(net->wait_idle());
    rewarded.show();
    for (int i = 0; i < 300; ++i) net->display().tick(0.02f);
    click_close();
    settle();
    world->step();
    EXPECT_EQ(rec->coin(), 100);
    EXPECT_TRUE(alarms().empty());
    EXPECT_TRUE(net->display().banners().empty()) << "its banner left with it";
}

TEST_F(AdsFixture, ADuplicateRemovesItsWholeObjectAndTheFirstStays) {
    make_world(instant());
    AdManager& first = make_manager();
    world->step();
    auto& dup_obj = world->create_object("second");
    // An unrelated component on the same object, so that the object does not consist of the
    // duplicate alone when it is removed.
    struct Other : bh::Component {};
    dup_obj.add_component<Other>();
    AdManager& dup = dup_obj.add_component<AdManager>();
    // The duplicate is known as such as soon as it is added; its object goes in the next step.
    EXPECT_TRUE(dup.is_duplicate());
    world->step();
    EXPECT_EQ(world->find("second"), nullptr);
    EXPECT_EQ(AdManager::instance.get(), &first);
    settle();
    EXPECT_EQ(net->load_calls(bh::AdKind::Banner), 1) << "the duplicate started nothing";
    EXPECT_EQ(net->display().banners().size(), 1u);
}

TEST_F(AdsFixture, TheControllerLivesWithItsScene) {
    make_world(instant());
    // Each load of this scene builds a controller of its own, so loading it twice puts an old and
    // a new one side by side in the change-over.
    world->scenes().add("T", [](bh::World& w) { w.create_object("AdManager").add_component<AdManager>(); });
    world->load_scene_now("T");
    // A Ref turns false when its object is destroyed, which lets the test ask about the old
    // controller after it has gone.
    bh::Ref<AdManager> old = AdManager::instance;
    ASSERT_TRUE(old);
    world->step();
    // This load is carried out within the next step, unlike load_scene_now() above. The new
    // controller must find the old one gone, or it would count as a duplicate and remove itself.
    world->load_scene("T");
    world->step();
    EXPECT_FALSE(old) << "the old one went with its scene";
    ASSERT_TRUE(AdManager::instance) << "the new scene's one took over";
    EXPECT_FALSE(AdManager::instance->is_duplicate());
    world->step();
    settle();
    EXPECT_EQ(net->display().banners().size(), 1u);
}

TEST_F(AdsFixture, InterstitialShowsWhenLoadedAndIsReplacedOnCloseWithTheLogLine) {
    make_world(instant());
    AdManager& m = make_manager();
    world->step();
    settle();
    // The pointer can still be used after the replacement because the controller keeps its earlier
    // interstitials in a list.
    bh::InterstitialAd* first = m.interstitialAd.get();
    ASSERT_TRUE(first->is_loaded());
    m.showInterstitialAd();
    ASSERT_TRUE(net->display().overlay_shown());
    EXPECT_EQ(net->display().overlay().kind, bh::AdKind::Interstitial);
    tick_seconds(3.1f);
    click_close();
    EXPECT_TRUE(log.empty());
    settle();
    EXPECT_EQ(log, std::vector<std::string>{"HandleOnInterstitialAdClosed event received."});
    EXPECT_TRUE(first->is_destroyed());
    ASSERT_NE(m.interstitialAd.get(), first);
    ASSERT_EQ(m.previous_interstitials().size(), 1u);
    EXPECT_EQ(m.previous_interstitials()[0].get(), first);
    settle();
    EXPECT_TRUE(m.interstitialAd->is_loaded()) << "a fresh one loads for the next show";
    std::string t = trace_text();
    EXPECT_EQ(count_of(t, "\"kind\":\"interstitial\",\"what\":\"shown\""), 1);
    EXPECT_EQ(count_of(t, "\"kind\":\"interstitial\",\"what\":\"closed\""), 1);
    // One load for the ad that was shown and one for its replacement.
    EXPECT_EQ(count_of(t, "\"kind\":\"interstitial\",\"what\":\"loaded\""), 2);
}

TEST_F(AdsFixture, ShowingAnUnloadedInterstitialMakesANewOneAndKeepsThePrevious) {
    make_world(instant(0));
    AdManager& m = make_manager();
    world->step();
    settle();
    bh::InterstitialAd* first = m.interstitialAd.get();
    m.showInterstitialAd();
    EXPECT_FALSE(net->display().overlay_shown());
    EXPECT_NE(m.interstitialAd.get(), first);
    ASSERT_EQ(m.previous_interstitials().size(), 1u);
    // Replaced without having been shown, the old ad is kept undestroyed, whereas one that was
    // closed is destroyed as well as replaced.
    EXPECT_FALSE(m.previous_interstitials()[0]->is_destroyed());
    // The load made at start and the one for the replacement; with no fill both fail, which gives
    // the two trace lines below.
    EXPECT_EQ(net->load_calls(bh::AdKind::Interstitial), 2);
    settle();
    EXPECT_EQ(count_of(trace_text(), "\"kind\":\"interstitial\",\"what\":\"failed\""), 2);
}

TEST_F(AdsFixture, TheTestHarnessLoadsWithTestDevicesOrTheSampleUnitAndReloadsOnClose) {
    make_world(instant(1, false));
    // The leading colons are needed: inside a fixture the plain name Test means the GoogleTest
    // base class.
    auto& with_device = world->create_object("harness").add_component<::Test>();
    with_device.appId = "harness-app";
    with_device.unitId = "harness-unit";
    with_device.isTest = true;
    with_device.deviceId = "dev-42";
    world->step();
    EXPECT_EQ(net->app_id(), "harness-app");
    ASSERT_EQ(with_device.ad, &net->rewarded_video());
    // With a test device given, the harness keeps its own unit id and lists the simulator ahead of
    // the device.
    EXPECT_EQ(with_device.last_request().test_devices(), (std::vector<std::string>{"SIMULATOR", "dev-42"}));
    EXPECT_EQ(with_device.unitId, "harness-unit");
    settle();
    ASSERT_TRUE(with_device.ad->is_loaded());
    EXPECT_EQ(with_device.ad->unit_id(), "harness-unit");
    with_device.OnBtnViewAdClicked();
    ASSERT_TRUE(net->display().overlay_shown());
    tick_seconds(5.1f);
    click_close();
    const int loads = net->load_calls(bh::AdKind::RewardedVideo);
    settle();
    EXPECT_EQ(net->load_calls(bh::AdKind::RewardedVideo), loads + 1) << "closed: loads again";
    // The first harness goes before the second is made, so that no handler of it stays on the
    // shared video. The reference with_device must not be used after the step.
    world->destroy(with_device.game_object());
    world->step();
    EXPECT_EQ(net->rewarded_video().on_closed.subscriber_count(), 0u);

    auto& sample = world->create_object("harness2").add_component<::Test>();
    // Test mode with no device id set: the sample unit replaces whatever unit id was given, and
    // the request names no test devices.
    sample.isTest = true;
    sample.unitId = "ignored";
    sample.appId = "harness-app";
    world->step();
    EXPECT_EQ(sample.unitId, ::Test::kSampleRewardedUnitId);
    EXPECT_TRUE(sample.last_request().test_devices().empty());
}
