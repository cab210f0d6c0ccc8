#include "platform/core/Routine.h"

#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace bh {

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stop_requested;
}

void RoutineHandle::stop() {
    if (auto s = state_.lock(); s && s->owner && s->world) s->world->stop_routine(*s);
}

namespace detail {

namespace {
/// The frames given back on one thread, by size; freed when the thread ends. Reached through a
/// plain pointer, so a routine that ends while the thread's objects go finds none and frees its own.
struct SpareFrames {
    std::vector<std::pair<size_t, std::vector<void*>>> by_size;
    std::vector<void*>& of(size_t size) {
        for (auto& [s, frames] : by_size)
            if (s == size) return frames;
        return by_size.emplace_back(size, std::vector<void*>{}).second;
    }
    ~SpareFrames() {
        for (auto& spare : by_size)
            for (void* f : spare.second) ::operator delete(f);
    }
};
thread_local SpareFrames* spare_frames = nullptr;
struct SpareFramesEnd {
    ~SpareFramesEnd() {
        delete spare_frames;
        spare_frames = nullptr;
    }
};
thread_local SpareFramesEnd spare_frames_end;
}  // namespace

void* take_routine_frame(size_t size) {
    if (!spare_frames) {
        (void)&spare_frames_end;  // made on the thread's first routine, ends with the thread
        spare_frames = new SpareFrames;
    }
    std::vector<void*>& frames = spare_frames->of(size);
    if (frames.empty()) return ::operator new(size);
    void* f = frames.back();
    frames.pop_back();
    return f;
}

void give_back_routine_frame(void* frame, size_t size) noexcept {
    try {
        if (spare_frames) {
            spare_frames->of(size).push_back(frame);
            return;
        }
    } catch (...) {
    }
    ::operator delete(frame);  // unsized: clang's default has no sized global delete
}

void begin_wait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond) {
    const Time& t = *s.time;
    s.wait = kind;
    s.wait_frame = t.frame_count();
    s.wait_until_time = t.time_precise() + seconds;
    // Also clears a condition left from an earlier wait.
    if (cond || s.condition) s.condition = std::move(cond);  // most waits carry none: skip the copy
}
}  // namespace detail

}  // namespace bh
