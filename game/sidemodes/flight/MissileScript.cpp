/*
 * Connects the missile's body to flight::missile_step once per physics step. Position, velocity
 * and the kept turn state go in; rotation, velocity and the new turn state come out. The state is
 * traced even in steps without a plane to chase.
 */
#include "game/sidemodes/flight/MissileScript.h"

#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

flight::MissileTuning MissileScript::tuning() const {
    // Filled by position, so the order must match the declaration order in MissileTuning.
    return {angularDrag,         angularMaxSpeed, angularAcceleration,
            turnAngleMultiplier, maxTurnAngle,    Missile_Speed};
}

void MissileScript::awake() {
    _trans = &game_object();
}

void MissileScript::trace_state(bh::Vec2 at) {
    const bh::Vec2 v = rigid->velocity();
    bh::trace(world(), "missile",
              {{"id", id},
               {"x", at.x},
               {"y", at.y},
               {"vx", v.x},
               {"vy", v.y},
               {"rot", rigid->rotation()},
               {"Vel_angle_speed", Vel_angle_speed},
               {"Vel_angle_rad", Vel_angle_rad}});
}

void MissileScript::fixed_update() {
    if (!rigid || !_trans) return;
    const bh::Vec2 at = _trans->transform().position().xy();
    // Looked up every step, because the plane is destroyed when the run ends while missiles may
    // still be flying.
    Wing_Player* player = Wing_Player::instance.get();
    if (!player) {
        trace_state(at);
        return;
    }
    bh::GameObject& target = player->_trans ? *player->_trans : player->game_object();
    const flight::MissileStep step =
        flight::missile_step(tuning(), {Vel_angle_rad, Vel_angle_speed}, at, rigid->velocity(),
                             target.transform().position().xy(), world().time().fixed_delta_time());
    // The turn state must be carried over, since the next flight direction is built from it and
    // not from the body's velocity.
    Vel_angle_rad = step.turn.Vel_angle_rad;
    Vel_angle_speed = step.turn.Vel_angle_speed;
    rigid->set_rotation(step.rotation);
    rigid->set_velocity(step.velocity);
    trace_state(at);
}
