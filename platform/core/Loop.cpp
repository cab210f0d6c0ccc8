#include "platform/core/Loop.h"

#include <algorithm>

#include "platform/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" void bowhold_frame_drawn();  // web/page_library.js
#endif

namespace bh {

void run_headless(World& world, uint64_t frames, const std::function<void(uint64_t)>& after_frame) {
    for (uint64_t i = 0; i < frames && !world.quit_requested(); ++i) {
        world.step();
        if (after_frame) after_frame(world.time().frame_count());
    }
    world.application_quit();
}

namespace {

// One windowed frame; false once the loop is over.
struct RealtimeLoop {
    // Longer frames than this (a debugger stop, a dragged window) play as if slowed down.
    static constexpr double kMaxFrameSeconds = 0.1;
    World& world;
    LoopHost& host;
    double last;

    bool frame() {
        if (world.quit_requested()) return false;
        if (host.poll_events().close) return false;
        double now = host.now_seconds();
        double dt = std::clamp(now - last, 0.0, kMaxFrameSeconds);
        last = now;
        world.step_frame(static_cast<float>(dt));
        return true;
    }
};

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser calls each frame when it draws (its own pacing stands in for the target frame rate)
// and the call returns at once: everything the loop uses lives on with it until it is over.
void run_realtime(World& world, LoopHost& host) {
    static RealtimeLoop* loop = nullptr;
    loop = new RealtimeLoop{world, host, host.now_seconds()};
    emscripten_set_main_loop(
        [] {
            if (loop->frame()) return bowhold_frame_drawn();
            emscripten_cancel_main_loop();
            loop->world.application_quit();
        },
        0, true);
}
#else
void run_realtime(World& world, LoopHost& host) {
    RealtimeLoop loop{world, host, host.now_seconds()};
    for (;;) {
        double frame_start = host.now_seconds();
        if (!loop.frame()) break;
        int fps = world.time().target_frame_rate();
        if (fps > 0) {
            double left = frame_start + 1.0 / fps - host.now_seconds();
            if (left > 0) host.sleep_seconds(left);
        }
    }
    world.application_quit();
}
#endif

}  // namespace bh
