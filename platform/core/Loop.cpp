#include "platform/core/Loop.h"

#include <algorithm>

#include "platform/core/World.h"

namespace bh {

void run_headless(World& world, uint64_t frames, const std::function<void(uint64_t)>& after_frame) {
    for (uint64_t i = 0; i < frames && !world.quit_requested(); ++i) {
        world.step();
        if (after_frame) after_frame(world.time().frame_count());
    }
    world.application_quit();
}

void run_realtime(World& world, LoopHost& host) {
    // Longer frames than this (a debugger stop, a dragged window) play as if slowed down.
    constexpr double kMaxFrameSeconds = 0.1;
    double last = host.now_seconds();
    while (!world.quit_requested()) {
        double frame_start = host.now_seconds();
        if (host.poll_events().close) break;
        double now = host.now_seconds();
        double dt = std::clamp(now - last, 0.0, kMaxFrameSeconds);
        last = now;
        world.step_frame(static_cast<float>(dt));
        int fps = world.time().target_frame_rate();
        if (fps > 0) {
            double left = frame_start + 1.0 / fps - host.now_seconds();
            if (left > 0) host.sleep_seconds(left);
        }
    }
    world.application_quit();
}

}  // namespace bh
