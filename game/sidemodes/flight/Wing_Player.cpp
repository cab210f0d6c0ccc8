/*
 * Steers the plane from the held keys. Each physics step reads the keys, lets flight::plane_step
 * turn the body's current velocity, writes the result back and then reports the position to
 * subscribers.
 */
#include "game/sidemodes/flight/Wing_Player.h"

#include "game/common/Instance.h"
#include "game/sidemodes/flight/FlightMath.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

void Wing_Player::start() {
    _trans = &game_object();
    // Gives the first step a heading of 90 degrees, since plane_step reads direction from
    // velocity. The half speed lasts only until that step sets the full one.
    if (rgd2d) rgd2d->set_velocity({0, Player_Speed * 0.5f});
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
}

void Wing_Player::trace_keys(bool a, bool w, bool s, bool d) {
    // One bit per key, so "a" with "s" is 5 and a single comparison detects a change.
    const int bits = (a ? 1 : 0) | (w ? 2 : 0) | (s ? 4 : 0) | (d ? 8 : 0);
    if (bits == held_keys_) return;
    // The first step reports only when something is already held: a run starts with none.
    if (held_keys_ >= 0 || bits != 0)
        bh::trace(world(), "flight_keys", {{"a", a}, {"w", w}, {"s", s}, {"d", d}});
    held_keys_ = bits;
}

void Wing_Player::fixed_update() {
    if (!rgd2d) return;
    const bh::Input* input = world().service<bh::Input>();
    // Without an input service no key counts as held, and the plane keeps its heading.
    const bool a = input && input->key_held("a"), w = input && input->key_held("w");
    const bool s = input && input->key_held("s"), d = input && input->key_held("d");
    trace_keys(a, w, s, d);

    const flight::PlaneStep step =
        flight::plane_step(rgd2d->velocity(), flight::target_heading(a, w, s, d),
                           world().time().fixed_delta_time(), Player_Speed, Player_Angle_Speed);
    rgd2d->set_rotation(step.rotation);
    rgd2d->set_velocity(step.velocity);

    const bh::Vec3 at = transform().position();
    bh::trace(
        world(), "flight",
        {{"x", at.x}, {"y", at.y}, {"vx", step.velocity.x}, {"vy", step.velocity.y}, {"rot", step.rotation}});
    if (PlayerMove_Event.has_subscribers()) PlayerMove_Event.raise(at.x, at.y);
}
