#include "game/combat/firearroweffect.h"

#include "game/combat/Battlefield.h"
#include "game/combat/EffectArea.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void firearroweffect::on_enable() {
    start_routine(givefiredamage());
}

void firearroweffect::on_trigger_enter(bh::Collider& other) {
    combat_detail::list_enter(monsterlist, other);
}

void firearroweffect::on_trigger_exit(bh::Collider& other) {
    combat_detail::list_exit(monsterlist, other);
}

bh::Routine firearroweffect::givefiredamage() {
    float t = 0;
    // Fixed when the arrow is shot: a level bought during the flight does not change the flame.
    if (!battlefield::live()) co_return;
    const double f = battlefield::current_damage() * static_cast<double>(damage_percent);
    co_await bh::next_frame();
    for (;;) {
        if (!arrowscript || arrowscript->is_ground_after || arrowscript->is_damage_after) co_return;
        // One fixed step per rendered frame, as the monsters walk.
        t += world().time().fixed_delta_time();
        if (t > damageinterval) {
            t = 0;
            if (!monsterlist.empty()) {
                const int hits = combat_detail::hit_all(monsterlist, f);
                bh::trace(world(), "burn", {{"hits", hits}});
            }
        }
        co_await bh::next_frame();
    }
}
