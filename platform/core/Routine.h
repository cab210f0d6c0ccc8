#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Time.h"

namespace bh {

class Component;
class World;
struct RoutineState;

/// The return type of a timed routine: a C++20 coroutine run by the world's scheduler.
///     bh::Routine blink() { for (;;) { toggle(); co_await bh::wait_seconds(0.5f); } }
///     start_routine(blink());
/// @warning A routine is owned by the component that starts it and dies with it; never capture
/// anything in it that may outlive that component.
namespace detail {
/// Coroutine frames come from here and go back here: a battle starts and ends routines by the
/// hundred, and a frame of a size seen before is one given back earlier on this thread.
void* take_routine_frame(size_t size);
void give_back_routine_frame(void* frame, size_t size) noexcept;
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        static void* operator new(size_t size) { return detail::take_routine_frame(size); }
        static void operator delete(void* frame, size_t size) noexcept {
            detail::give_back_routine_frame(frame, size);
        }
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Hands the coroutine frame over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until };

/// Book-keeping of one running routine; owned by the world.
struct RoutineState {
    Routine::Handle handle;
    World* world = nullptr;
    const Time* time = nullptr;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t wait_frame = 0;  // the frame in which the current wait began
    double wait_until_time = 0;
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;
    bool stop_requested = false;
};

/// Lets the starter of a routine stop it later. Stopping a finished routine does nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    void stop();
    explicit operator bool() const { return running(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

// --- waits ---------------------------------------------------------------------------------

namespace detail {
void begin_wait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond);
}

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    // Inline: this is the wait the scheduler resumes most.
    void await_suspend(Routine::Handle h) const {
        RoutineState& s = *h.promise().state;
        s.wait = WaitKind::NextFrame;
        s.wait_frame = s.time->frame_count();
    }
    void await_resume() const noexcept {}
};

struct SecondsWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::begin_wait(*h.promise().state, WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

struct UntilWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::begin_wait(*h.promise().state, WaitKind::Until, 0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline NextFrameWait next_frame() {
    return {};
}
/// Resumes at the first frame at which this many seconds of scaled time have passed.
inline SecondsWait wait_seconds(float seconds) {
    return {seconds};
}
/// Tests the condition once per frame, first in the frame after the wait began.
inline UntilWait wait_until(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline UntilWait wait_while(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

}  // namespace bh
