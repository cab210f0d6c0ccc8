#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "app/GameWorld.h"
#include "app/Language.h"
#include "app/Options.h"
#include "app/PauseVeil.h"
#include "app/PlatformOverlay.h"
#include "app/QuitSignals.h"
#include "app/SaveNotice.h"
#include "content/Content.h"
#include "content/Tables.h"
#include "game/data/Savedatamanager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/ParseChoice.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/WindowInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlWindow.h"
#include "platform/storage/Storage.h"
#include "platform/text/Translate.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

int fail(const std::string& what) {
    bh::log_line(what);
    return 2;
}

/// The window's side of the loop. Leaving the window pauses the game as Esc does, through the
/// window's input so that a recording replays it, and coming back plays on if that was why it
/// paused. A run played by a script or the bot has no window input: there Esc pauses the game
/// directly and leaving the window changes nothing, so the run plays on as it would headless.
class GameHost final : public bh::LoopHost {
  public:
    GameHost(bh::World& world, bh::SdlWindow& window, bh::SdlInputSource* window_input)
        : world_(world), window_(window), window_input_(window_input) {
        if (!window_input_)
            window_.on_escape_key = [this] {
                if (PauseVeil* veil = world_.service<PauseVeil>()) veil->toggle();
            };
    }
    double now_seconds() override { return window_.now_seconds(); }
    void sleep_seconds(double s) override { window_.sleep_seconds(s); }
    bh::HostEvents poll_events() override {
        bh::HostEvents ev = window_.poll_events();
        if (!world_.paused()) paused_by_focus_ = false;
        if (window_input_ && ev.focus_lost && !world_.paused()) {
            window_input_->tap_key("escape");
            paused_by_focus_ = true;
        } else if (window_input_ && ev.focus_gained && paused_by_focus_) {
            window_input_->tap_key("escape");
            paused_by_focus_ = false;
        }
        return ev;
    }

  private:
    bh::World& world_;
    bh::SdlWindow& window_;
    bh::SdlInputSource* window_input_;
    bool paused_by_focus_ = false;
};

void queue_screenshots(bh::Renderer& r, const Options& opt) {
    for (auto& [frame, path] : opt.screenshots_at) r.screenshot_at(frame, path);
}

/// The world of a run, as the command line asks for it; `renderer` is the window's or, `offscreen`,
/// one that draws only the frames to be written.
bh::Result<std::unique_ptr<bh::World>> world_for(const Options& opt, bool headless,
                                                 std::shared_ptr<content::DesignTables> tables,
                                                 std::shared_ptr<bh::Trace> trace,
                                                 std::shared_ptr<bh::Renderer> renderer, bool offscreen) {
    WorldOptions w;
    w.seed = opt.seed;
    w.tables = std::move(tables);
    w.trace = std::move(trace);
    w.audio = headless ? bh::AudioMode::Silent : bh::AudioMode::Device;
    if (!opt.input_script.empty()) {
        // A script replays a run; else the window's events (set once it is open), or nothing headless.
        auto events = bh::load_input_script(opt.input_script);
        if (!events) return bh::fail(events.error);
        w.input_source = std::make_unique<bh::ScriptInputSource>(std::move(*events));
    }
    w.autoplay = opt.autoplay;
    w.bot = bot_options(opt.bot);
    w.bot.seed = bot_seed(opt.seed);
    w.headless = headless;
    w.ads = opt.ads;
    w.store = opt.store;
    if (offscreen) {
        const uint64_t frames = headless_frames(opt);
        w.draw_frame = [&opt, frames](uint64_t f) {
            bool wanted = !opt.screenshot.empty() && f == frames;
            for (auto& [at, path] : opt.screenshots_at) wanted = wanted || at == f;
            return wanted;
        };
    }
    queue_screenshots(*renderer, opt);
    w.renderer = std::move(renderer);
    auto world = make_world(std::move(w));
    if (!opt.record.empty()) {
        auto recording =
            world->service<bh::Input>()->start_recording(opt.record, "seed " + std::to_string(opt.seed));
        if (!recording) return bh::fail(recording.error);
    }
    return world;
}

/// A save the game may not open is not corrupt: say so and end, leaving it as it is. A player who
/// started the game from a menu sees no log, so a window gets a message box too.
int refuse_save(const std::string& why, bool windowed) {
    bh::log_line("the save cannot be read (" + why +
                 "); it is left as it is, and the game will not start over it");
    if (windowed)
        bh::show_error_box(
            bh::tr("Bowhold cannot read its save"),
            bh::format_text(bh::tr("The save cannot be read ({0}). It is left as it is, and the "
                                   "game will not start over it."),
                            {why}));
    return 2;
}

int load_first_scene(bh::World& world, const Options& opt, bool windowed) {
    if (!world.load_scene_now(opt.scene)) return fail("--scene: no scene is called \"" + opt.scene + "\"");
    // The file may have changed since run_game looked at it.
    if (Savedatamanager* m = Savedatamanager::instance.get(); m && !m->load_refused().empty())
        return refuse_save(m->load_refused(), windowed);
    return 0;
}

int save_screenshot(bh::Renderer& r, const Options& opt) {
    if (opt.screenshot.empty()) return 0;
    if (auto written = r.save_png(opt.screenshot); !written)
        return fail("--screenshot: " + opt.screenshot + ": " + written.error);
    return 0;
}

using Made =
    std::function<bh::Result<std::unique_ptr<bh::World>>(std::shared_ptr<bh::Renderer>, bool offscreen)>;

int run_headless(const Options& opt, const Made& make) {
    const uint64_t frames = headless_frames(opt);
    auto offscreen = bh::Renderer::offscreen();
    if (!offscreen) return fail("nothing can be drawn offscreen: " + offscreen.error);
    std::shared_ptr<bh::Renderer> renderer = *offscreen;
    auto made = make(renderer, true);
    if (!made) return fail(made.error);
    bh::World& world = **made;
    show_save_failures(*renderer);  // after the UI's overlay, so it lies above it
    show_load_notices(*renderer);
    if (int rc = load_first_scene(world, opt, false)) return rc;
    quit_on_signals(world);
    bh::run_headless(world, frames);
    if (int rc = save_screenshot(*renderer, opt)) return rc;
    return last_save_failed() ? 1 : 0;
}

int run_windowed(const Options& opt, const Made& make) {
    auto opened = bh::SdlWindow::open("Bowhold", 1280, 720);
    if (!opened) {
        bh::log_line("no window could be opened (" + opened.error + "); running headless");
        return run_headless(opt, make);
    }
    std::unique_ptr<bh::SdlWindow> window = std::move(*opened);
    auto drawing = bh::Renderer::for_window(*window);
    if (!drawing) return fail("nothing can be drawn in the window: " + drawing.error);
    std::shared_ptr<bh::Renderer> renderer = *drawing;
    auto made = make(renderer, false);
    if (!made) return fail(made.error);
    bh::World& world = **made;
    bh::SdlInputSource* window_input = nullptr;
    if (opt.input_script.empty() && !opt.autoplay) {
        window_input = &world.service<bh::Input>()->set_source(std::make_unique<bh::SdlInputSource>());
        bh::feed_window_input(*window, *window_input);
    }
    bh::Renderer& r = *renderer;
    show_save_failures(r);  // after the UI's overlay, so it lies above it
    show_load_notices(r);
    if (!opt.screenshot.empty()) r.keep_last_frame(true);
    window->on_screenshot_key = [&r, &world] {
        r.request_screenshot("bowhold-" + std::to_string(world.time().frame_count()) + ".png");
    };
    GameHost host(world, *window, window_input);
    if (int rc = load_first_scene(world, opt, true)) return rc;
    if (opt.frames >= 0) {
        // A bounded windowed run, for screenshots and checks under a virtual display.
        const uint64_t limit = static_cast<uint64_t>(opt.frames);
        world.phases().add(bh::FramePhase::Start, "frame limit", [&world, limit] {
            if (world.time().frame_count() > limit) world.request_quit();
        });
    }
    quit_on_signals(world);  // after the window opened, so these replace the handlers it set
    bh::run_realtime(world, host);
    if (int rc = save_screenshot(r, opt)) return rc;
    return last_save_failed() ? 1 : 0;
}

}  // namespace

namespace {

/// A windowed game plays a fresh gameplay seed each time it starts, unless one is given; a replay
/// plays the seed it was recorded with; a headless run plays seed 1, so that a check repeats.
/// True when the seed was made here, so that the trace can say it.
bool choose_seed(Options& opt, bool headless) {
    if (opt.seed_given) return false;
    if (!opt.input_script.empty())
        if (auto recorded = bh::recorded_seed(opt.input_script)) {
            opt.seed = *recorded;
            return false;
        }
    if (headless) return false;
    std::random_device device;
    const auto clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // 48 bits: a whole number any reader of the trace's JSON keeps exactly.
    opt.seed = ((static_cast<uint64_t>(device()) << 16) ^ clock) & ((uint64_t{1} << 48) - 1);
    return true;
}

}  // namespace

int run_game(const Options& given) {
    Options opt = given;
    // A broken table would misbehave deep inside a battle; refuse to start instead.
    auto tables = std::make_shared<content::DesignTables>();
    const auto problems = content::check_tables_at_startup(*tables);
    for (const auto& p : problems) bh::log_line(p.text());
    if (!problems.empty()) return 1;
    // A broken catalogue would show half a language; say which file and stop.
    if (auto language = choose_language(opt.lang); !language) {
        bh::log_line(language.error);
        return 1;
    }
    // An unknown screen is a bad argument: refuse it before a window opens or a file is written.
    if (const auto names = content::scene_names();
        std::find(names.begin(), names.end(), opt.scene) == names.end())
        return fail("--scene: no scene is called \"" + opt.scene + "\"; expected " + bh::or_list(names));

    const bool headless = opt.headless || !bh::display_available();
    // Looked at before anything is made in the data folder, since the run must then touch nothing.
    if (auto why = Savedatamanager::save_unopenable()) return refuse_save(*why, !headless);
    // A folder that cannot hold the save would let a whole run play and then lose its progress.
    if (const std::string& dir = bh::storage::data_dir_override(); !dir.empty())
        if (auto usable = bh::storage::prepare_writable_folder(dir); !usable)
            return fail("--data-dir: " + usable.error);
    // Held until the process ends: a second game on this folder would lose one game's saves.
    auto lock = bh::storage::FolderLock::take(bh::storage::persistent_data_path());
    if (!lock) return fail(lock.error);

    const bool fresh_seed = choose_seed(opt, headless);
    std::shared_ptr<bh::Trace> trace;
    if (!opt.trace.empty()) {
        trace = std::make_shared<bh::Trace>();
        if (auto opened = trace->open(opt.trace); !opened) return fail("--trace: " + opened.error);
        trace->object_counts = opt.trace_objects;
    }
    if (trace && fresh_seed) trace->event("seed", {{"seed", opt.seed}});
    Made make = [&](std::shared_ptr<bh::Renderer> renderer, bool offscreen) {
        return world_for(opt, headless, tables, trace, std::move(renderer), offscreen);
    };
    int rc = headless ? run_headless(opt, make) : run_windowed(opt, make);
    if (trace) trace->close();  // its last lines may fail only now
    if (rc == 0 && trace && !trace->write_error().empty()) rc = kTraceIncomplete;
    return rc;
}

}  // namespace app
