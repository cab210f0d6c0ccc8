/*
 * Turns the ball's motion and contacts into trace dots and throw outcomes. Everything depends on
 * watching_manager(), which gives the manager only during 지켜보기; to_fail and to_Goalin leave that
 * state, and later contacts then find no manager.
 */
#include "game/sidemodes/basketball/ball_script.h"

#include "game/common/Names.h"
#include "game/common/Sounds.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

basketball_manager* watching_manager() {
    basketball_manager* m = basketball_manager::instance.get();
    return m && m->state == basketball_manager::State::지켜보기 ? m : nullptr;
}

}  // namespace

void ball_script::update() {
    // Fixed steps rather than frame time: the dots keep the same spacing along the path at any
    // frame rate, as the flight itself is stepped.
    timepassed -= world().time().fixed_delta_time();
    basketball_manager* m = watching_manager();
    // The timer also runs outside a throw, but dots need a watching manager. With an interval of
    // 0.05 and a step of 0.02 it goes 0.03, 0.01, -0.01, so a dot falls every third frame.
    if (timepassed < 0) {
        timepassed = tracemake_intervalTime;
        if (m && m->traceObj) world().instantiate(m->traceObj, transform().position(), 0);
    }
    if (m) bh::trace(world(), "ball", {{"x", transform().position().x}, {"y", transform().position().y}});
}

void ball_script::on_collision_enter(const bh::Collision& collision) {
    basketball_manager* m = watching_manager();
    if (!m) return;
    if (collision.game_object().compare_tag(game_common::tag::Bottom))
        m->start_routine(m->to_fail(m->FaileComment_notgoal));
    else
        game_common::play_effect(m->rim_sound);
}

void ball_script::on_trigger_enter(bh::Collider& other) {
    basketball_manager* m = watching_manager();
    if (!m || !other.game_object().compare_tag(game_common::tag::Goalin)) return;
    const bh::Rigidbody2D* body = m->basketball_rb.get();
    // Touching the trigger is not enough: a ball rising through the basket from below must not
    // score.
    if (!body || !m->comes_down_through_hoop(transform().position().xy(), body->velocity())) return;
    m->start_routine(m->to_Goalin());
}
