#include "platform/core/Routine.h"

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
void begin_wait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond) {
    const Time& t = *s.time;
    s.wait = kind;
    s.wait_frame = t.frame_count();
    s.wait_until_time = t.time_precise() + seconds;
    if (cond || s.condition) s.condition = std::move(cond);  // most waits carry none: skip the copy
}
}  // namespace detail

}  // namespace bh
