/*
 * Checks the store settings at three depths: the --store word parsed into StoreSettings, settings
 * installed into a hand-built world, and a whole headless app run judged by its trace. In the
 * hand-built world a scripted press reaches a button, the button asks the coin-pack window to buy,
 * the store's sheet is answered and the coins change in the save record. Script frame numbers and
 * the frames a test stops at must be changed together. InAppManager and the data directory
 * override hold state outside the world, so the fixture resets both on the way in and out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/StoreOption.h"
#include "game/data/Savedatamanager.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/monetisation/InAppManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/CommandLine.h"
#include "support/UiFixture.h"

namespace fs = std::filesystem;

namespace {

using testing_support::run_app;

// Parsing starts from the ok settings, so a run without the option keeps them.
testing_support::ParsedOption<bh::StoreSettings> parse(std::vector<std::string> args) {
    return testing_support::parse_option(&app::add_store_option, bh::StoreSettings::ok(), std::move(args));
}

}  // namespace

TEST(StoreOption, TheWordChoosesTheStoreBehaviourAndAWrongOneExitsTwo) {
    struct Case {
        std::vector<std::string> args;
        float delay;
        bool purchases_fail;
    };
    // No argument must equal "ok", and the last case uses the equals-sign form instead of two
    // separate arguments.
    for (const Case& c : {Case{{}, 0.3f, false}, Case{{"--store", "ok"}, 0.3f, false},
                          Case{{"--store", "fail"}, 0.3f, true}, Case{{"--store=slow"}, 5.0f, false}}) {
        auto p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_FLOAT_EQ(p.settings.purchase_delay, c.delay);
        EXPECT_EQ(p.settings.purchase_failure.has_value(), c.purchases_fail);
    }
    // Matching is exact: "OK" differs only in case and "fails" only by one extra letter, yet both
    // are refused.
    for (const char* word : {"OK", "fails", ""}) {
        auto p = parse({"--store", word});
        EXPECT_FALSE(p.ok) << word;
        EXPECT_EQ(p.error,
                  std::string("--store: unknown choice \"") + word + "\"; expected ok, fail or slow");
    }
    EXPECT_EQ(run_app({"--headless", "--frames", "1", "--store", "fails"}), 2);
}

namespace {

/// A world wired as the app wires it (input, the store, the UI) with a full-screen button that
/// buys the 2000-coin pack through the coin-pack window and counts the clicks the game sees.
struct Wired {
    fs::path dir;
    bh::World world;
    // Declared after world because members are initialised in declaration order and this one needs
    // a constructed world.
    bh::Input& input = bh::install_input(world);
    bh::PurchasingService* store = nullptr;
    UserDataClass* rec = nullptr;
    int clicks = 0;
    bh::Ref<bh::GameObject> packs_window;

    Wired(bh::StoreSettings s, bool headless, const char* input_script) {
        InAppManager::forget_store();
        dir = fs::temp_directory_path() / ("bowhold-store-app-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Set before the scene creates the save object, so storage already points at the test's
        // own directory.
        bh::storage::set_data_dir_override(dir.string());
        // With both delays at zero, the sheet's own answer time is what the frame counts in the
        // tests measure.
        s.initialize_delay = 0;
        s.purchase_delay = 0;
        auto events = bh::parse_input_script(input_script, "t");
        EXPECT_TRUE(events) << events.error;
        // EXPECT does not stop the constructor, so a script that failed to parse falls back to no
        // events instead of dereferencing an empty result.
        input.set_source(
            std::make_unique<bh::ScriptInputSource>(events ? *events : std::vector<bh::InputEvent>{}));
        store = &app::install_store(world, s, headless);
        bh::UiSystem::install(world);
        // The scene function captures this and fills rec and packs_window, so neither is usable
        // until the scene has been loaded.
        world.scenes().add("S", [this](bh::World& w) {
            auto& save = w.create_object("save").add_component<Savedatamanager>();
            save.Userdata = std::make_unique<UserDataClass>();
            rec = save.Userdata.get();
            w.create_object("InAppManager").add_component<InAppManager>();
            auto& o = testing_support::whole_screen_element(w);
            auto& packs = o.add_component<CoinShopUI>();
            packs_window = &o;
            // The button sits on the same object as the coin-pack window, so hiding the window
            // also takes the button away.
            o.add_component<bh::Button>().add_listener([this, &packs] {
                ++clicks;
                packs.coin2000buy_onclick();
            });
        });
        world.load_scene_now("S");
        // Works only after the load above, which is what sets rec.
        rec->coin(100);
    }
    ~Wired() {
        InAppManager::forget_store();
        bh::storage::set_data_dir_override("");
        fs::remove_all(dir);
    }
};

}  // namespace

// Headless: a press on the button opens the store's sheet, which answers Buy by itself; a press on
// the next sheet's Cancel goes to the sheet only, never to the game's button under it.
TEST(InstallStore, AHeadlessRunBuysAPackThroughTheOverlay) {
    // Ten units in from the button's corner, so that the press lands inside it.
    const float cancel_x = bh::StoreOverlay::kCancelButton.x + 10,
                cancel_y = bh::StoreOverlay::kCancelButton.y + 10;
    // Each line is a frame, an action and a position. The second sheet opens at frame 101 and must
    // still be unanswered when Cancel is pressed at 110; an automatic answer shorter than that gap
    // would buy a second pack.
    const std::string script = "5 down 640 100\n6 up 640 100\n100 down 640 100\n101 up 640 100\n110 down " +
                               std::to_string(cancel_x) + " " + std::to_string(cancel_y) + "\n111 up " +
                               std::to_string(cancel_x) + " " + std::to_string(cancel_y) + "\n";
    Wired w(bh::StoreSettings::ok(), true, script.c_str());
    EXPECT_EQ(w.world.service<bh::PurchasingService>(), w.store);
    EXPECT_EQ(&bh::PurchasingService::current(w.world), w.store);
    EXPECT_EQ(w.store->settings().auto_answer_ticks, bh::StoreSettings::headless_auto_answer_ticks);
    int frame = 0;
    auto run_to = [&](int last) {
        while (frame < last) {
            ++frame;
            w.world.step();
        }
    };
    run_to(6);
    EXPECT_EQ(w.clicks, 1);
    ASSERT_TRUE(w.store->overlay().shown());
    // The click completes on the release at frame 6, so counting the answer ticks from 5 stops
    // just short of the sheet's answer and the coins are still 100.
    run_to(5 + bh::StoreSettings::headless_auto_answer_ticks);
    EXPECT_EQ(w.rec->coin(), 100);
    // Well past the automatic answer: 100 + 2000 = 2100 coins.
    run_to(60);
    EXPECT_FALSE(w.store->overlay().shown());
    EXPECT_EQ(w.rec->coin(), 2100);
    // The window must be hidden, not destroyed, since the test shows the same object again.
    ASSERT_TRUE(w.packs_window);
    EXPECT_FALSE(w.packs_window->active_self()) << "the completed purchase closed the packs";
    // Without this the press at frame 100 would find no button and clicks would stay at 1.
    w.packs_window->set_active(true);  // and the player opens them again
    run_to(105);
    EXPECT_EQ(w.clicks, 2);
    ASSERT_TRUE(w.store->overlay().shown());
    run_to(120);
    EXPECT_FALSE(w.store->overlay().shown()) << "Cancel answered the sheet";
    // The button covers the whole screen, Cancel included, so a press leaking through would make
    // this 3.
    EXPECT_EQ(w.clicks, 2) << "the press on the sheet never reached the game";
    EXPECT_EQ(w.rec->coin(), 2100);
}

TEST(InstallStore, AWindowWaitsForThePlayersAnswer) {
    // Zero ticks here means no automatic answer, and the failure setting must survive
    // installation.
    Wired w(bh::StoreSettings::fail(), false, "");
    EXPECT_EQ(w.store->settings().auto_answer_ticks, 0);
    EXPECT_TRUE(w.store->settings().purchase_failure.has_value());
}

// The whole road as a player takes it on the bow shop screen: tap a bow that costs more than the
// player has, say yes, tap the 2000-coin pack; the store's sheet answers by itself (headless).
TEST(StoreRun, TheShopsCoinPackIsBoughtThroughTheSheetAsTheStoreWordSays) {
    const fs::path dir = fs::temp_directory_path() / ("bowhold-store-run-" + std::to_string(::getpid()));
    // A failed ASSERT returns before the clean-up at the end, so leftovers under a reused process
    // id are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "buy.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the app reads it.
    std::ofstream(script) << "20 down 940 250\n21 up 940 250\n"   // the second bow's card
                             "40 down 530 507\n41 up 530 507\n"   // yes: too few coins, the packs open
                             "60 down 640 360\n61 up 640 360\n";  // the 2000-coin pack
    // The player starts with no coins, so the balance after the purchase is 2000 on success and 0
    // on failure.
    for (auto [word, line] :
         {std::pair{"ok", "\"product\":\"coin2000\",\"result\":\"complete\",\"coins\":2000"},
          std::pair{"fail", "\"product\":\"coin2000\",\"result\":\"failed\",\"coins\":0"}}) {
        // Separate data directories keep coins saved by the "ok" run out of the "fail" run, which
        // expects 0.
        const fs::path data = dir / word, trace = dir / (std::string(word) + ".jsonl");
        // The last release is at frame 61, leaving the rest of the 120 frames for the sheet's
        // answer and the store's delay.
        ASSERT_EQ(run_app({"--headless", "--scene", "CharacterShopScene", "--frames", "120", "--input",
                           script.string(), "--data-dir", data.string(), "--store", word, "--trace",
                           trace.string()}),
                  0);
        std::ifstream in(trace);
        std::stringstream ss;
        ss << in.rdbuf();
        // Counting purchase events apart from the expected line also catches an extra purchase
        // with a different result.
        EXPECT_EQ(testing_support::count_of(ss.str(), "\"event\":\"purchase\""), 1) << word << "\n"
                                                                                    << ss.str();
        EXPECT_EQ(testing_support::count_of(ss.str(), line), 1) << word << "\n" << ss.str();
    }
    fs::remove_all(dir);
}
