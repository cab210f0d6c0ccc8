#include <cstdio>
#include <memory>

#include "app/AdsOption.h"
#include "app/StoreOption.h"
#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/PlatformOverlay.h"
#include "content/Content.h"
#include "content/Tables.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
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
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "bowhold: %s\n", what.c_str());
    return 2;
}

/// The window's side of the loop, plus the game's pause: focus loss, minimising and Esc stop the
/// clock and show a plain overlay until the player comes back.
class GameHost final : public bh::LoopHost {
public:
    GameHost(bh::World& world, bh::SdlWindow& window) : world_(world), window_(window) {
        window_.on_escape_key = [this] { esc_ = true; };
    }
    double now_seconds() override { return window_.now_seconds(); }
    void sleep_seconds(double s) override { window_.sleep_seconds(s); }
    bh::HostEvents poll_events() override {
        bh::HostEvents ev = window_.poll_events();
        if (esc_) {
            esc_ = false;
            if (paused_) ev.focus_gained = true;
            else ev.focus_lost = true;
        }
        return ev;
    }
    void paused_changed(bool paused) override {
        paused_ = paused;
        if (paused) {
            scale_before_ = world_.time().time_scale();
            world_.time().set_time_scale(0);
        } else {
            world_.time().set_time_scale(scale_before_);
        }
    }
    bool paused() const { return paused_; }

private:
    bh::World& world_;
    bh::SdlWindow& window_;
    bool esc_ = false;
    bool paused_ = false;
    float scale_before_ = 1;
};

/// Where input comes from: a script for replays, else the window (or nothing, headless).
bool attach_input(bh::World& world, const Options& opt, std::string& error) {
    bh::Input& input = bh::install_input(world);
    if (!opt.input_script.empty()) {
        std::vector<bh::InputEvent> events;
        error = bh::load_input_script(opt.input_script, events);
        if (!error.empty()) return false;
        input.set_source(std::make_unique<bh::ScriptInputSource>(std::move(events)));
    }
    if (opt.autoplay) install_autoplay(world);
    if (!opt.record.empty()) {
        error = input.start_recording(opt.record);
        if (!error.empty()) return false;
    }
    return true;
}

void queue_screenshots(bh::Renderer& r, const Options& opt) {
    for (auto& [frame, path] : opt.screenshots_at) r.screenshot_at(frame, path);
}

int run_headless(bh::World& world, const Options& opt) {
    const uint64_t frames = opt.frames < 0 ? kDefaultHeadlessFrames : static_cast<uint64_t>(opt.frames);
    std::string error;
    auto renderer = bh::Renderer::offscreen(error);
    if (!renderer) return fail("nothing can be drawn offscreen: " + error);
    bh::Renderer& r = bh::Renderer::install(world, renderer);
    queue_screenshots(r, opt);
    // Drawing in software costs more than playing; draw only the frames someone will look at.
    auto draw = world.hooks().draw;
    world.hooks().draw = [&world, &opt, draw, frames] {
        uint64_t f = world.time().frame_count();
        bool wanted = (!opt.screenshot.empty() && f == frames);
        for (auto& [at, path] : opt.screenshots_at) wanted = wanted || at == f;
        if (wanted) draw();
    };
    bh::UiSystem::install(world);
    if (!world.load_scene_now(opt.scene)) return fail("--scene: no scene is called \"" + opt.scene + "\"");
    bh::run_headless(world, frames);
    if (!opt.screenshot.empty() && !r.save_png(opt.screenshot, error))
        return fail("--screenshot: " + opt.screenshot + ": " + error);
    return 0;
}

int run_windowed(bh::World& world, const Options& opt) {
    std::string error;
    auto window = bh::SdlWindow::open("Bowhold", 1280, 720, error);
    if (!window) {
        bh::log_line("no window could be opened (" + error + "); running headless");
        return run_headless(world, opt);
    }
    if (opt.input_script.empty() && !opt.autoplay) {
        auto& source = world.service<bh::Input>()->set_source(std::make_unique<bh::SdlInputSource>());
        bh::feed_window_input(*window, source);
    }
    auto renderer = bh::Renderer::for_window(*window, error);
    if (!renderer) return fail("nothing can be drawn in the window: " + error);
    bh::Renderer& r = bh::Renderer::install(world, renderer);
    queue_screenshots(r, opt);
    if (!opt.screenshot.empty()) r.keep_last_frame(true);
    window->on_screenshot_key = [&r, &world] {
        r.request_screenshot("bowhold-" + std::to_string(world.time().frame_count()) + ".png");
    };
    GameHost host(world, *window);
    // Before the UI, so a press on the veil is taken from the input before any button sees it.
    install_platform_overlay(world, pause_overlay([&host] { return host.paused(); }), false);
    bh::UiSystem::install(world);
    if (!world.load_scene_now(opt.scene)) return fail("--scene: no scene is called \"" + opt.scene + "\"");
    if (opt.frames >= 0) {
        // A bounded windowed run, for screenshots and checks under a virtual display.
        auto read = world.hooks().read_input;
        uint64_t limit = static_cast<uint64_t>(opt.frames);
        world.hooks().read_input = [&world, read, limit] {
            if (world.time().frame_count() > limit) world.request_quit();
            if (read) read();
        };
    }
    bh::run_realtime(world, host);
    if (!opt.screenshot.empty() && !r.save_png(opt.screenshot, error))
        return fail("--screenshot: " + opt.screenshot + ": " + error);
    return 0;
}

}  // namespace

int run_game(const Options& opt) {
    // A broken table would misbehave deep inside a battle; refuse to start instead.
    auto tables = std::make_shared<content::DesignTables>();
    const auto problems = content::check_tables_at_startup(*tables);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
    if (!problems.empty()) return 1;

    bh::World world;
    world.seed(opt.seed);
    world.set_service(tables);
    if (!opt.trace.empty()) {
        auto trace = std::make_shared<bh::Trace>();
        std::string error;
        if (!trace->open(opt.trace, error)) return fail("--trace: " + error);
        trace->object_counts = opt.trace_objects;
        world.set_service(trace);
    }
    const bool headless = opt.headless || !bh::display_available();
    bh::install_audio(world, headless ? bh::AudioMode::Silent : bh::AudioMode::Device);
    bh::install_physics(world);
    std::string error;
    if (!attach_input(world, opt, error)) return fail(error);
    install_ads(world, opt.ads, headless);  // after the input hook, before the UI and the scene
    install_store(world, opt.store, headless);  // after the ads, so its overlay lies above theirs
    content::register_scenes(world);
    return headless ? run_headless(world, opt) : run_windowed(world, opt);
}

}  // namespace app
