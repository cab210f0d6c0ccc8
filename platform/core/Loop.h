#pragma once
#include <cstdint>
#include <functional>

namespace bh {

class World;

/// What the windowed loop learns from the window system each frame.
struct HostEvents {
    bool focus_lost = false;
    bool focus_gained = false;
    bool close = false;
};

/// The platform side of the windowed loop: a clock, event pumping and sleeping.
class LoopHost {
  public:
    virtual ~LoopHost() = default;
    virtual double now_seconds() = 0;
    /// The window's events since the last frame; the host itself does what focus changes mean.
    virtual HostEvents poll_events() = 0;
    virtual void sleep_seconds(double seconds) = 0;
};

/// Runs frames of exactly one fixed step each, so each frame has one physics step and tests can
/// count frames; then the quit callbacks run, as when a window closes. `after_frame` sees each frame.
void run_headless(World& world, uint64_t frames, const std::function<void(uint64_t)>& after_frame = {});

/// Runs in real time until the host reports a close or the world asks to quit: the fixed-step
/// accumulator with its catch-up cap lives in the world; this honours the target frame rate.
void run_realtime(World& world, LoopHost& host);

}  // namespace bh
