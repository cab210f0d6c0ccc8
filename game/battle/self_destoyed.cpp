/*
 * Starts a routine on enabling that sleeps for `time`, then destroys the owning object.
 */
#include "game/battle/self_destoyed.h"

#include "platform/core/World.h"

void self_destoyed::on_enable() {
    start_routine(destroy_after_time());
}

bh::Routine self_destoyed::destroy_after_time() {
    co_await bh::wait_seconds(time);
    world().destroy(game_object());
}
