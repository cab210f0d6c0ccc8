/*
 * Pure step functions: callers pass in the current state and apply the returned one, and nothing
 * is kept here between calls. The plane's heading is recovered from its velocity, while a
 * missile's direction comes from the turn state its caller must hand back each step.
 */
#include "game/sidemodes/flight/FlightMath.h"

#include <algorithm>
#include <cmath>

#include "game/sidemodes/flight/TotalParam.h"

namespace flight {

float delta_angle(float from, float to) {
    const float t = to - from;
    // Going from 170 to -170 gives -340, which wraps to 20; from 10 to 350 gives 340, which
    // becomes -20 below.
    float r = std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

// Keys are not combined; the order of the tests decides, so "a" with "d" gives 180.
std::optional<float> target_heading(bool a, bool w, bool s, bool d) {
    if (a) return 180.0f;
    if (w) return 90.0f;
    if (s) return -90.0f;
    if (d) return 0.0f;
    return std::nullopt;
}

PlaneStep plane_step(bh::Vec2 velocity, std::optional<float> target, float dt, float speed,
                     float angle_speed) {
    PlaneStep out;
    float heading = std::atan2(velocity.y, velocity.x);
    const float heading_deg = heading * kRadToDeg;
    const float error = delta_angle(heading_deg, target.value_or(heading_deg)) * kDegToRad;
    // sign(0) is +1, so without this test a plane with no key held would keep turning. The turn is
    // always a full step, so it can pass the target slightly and swing back.
    if (error != 0.0f) heading += dt * sign(error) * angle_speed;
    out.heading = heading;
    out.rotation = heading * 180.0f / kPi;
    out.velocity = bh::Vec2{std::cos(heading), std::sin(heading)} * (speed * TotalParam::Speed_multiplier);
    return out;
}

MissileStep missile_step(const MissileTuning& t, MissileTurn turn, bh::Vec2 at, bh::Vec2 velocity,
                         bh::Vec2 target, float dt) {
    constexpr float k = TotalParam::Speed_multiplier;
    const float heading = std::atan2(velocity.y, velocity.x);
    const float bearing = std::atan2(target.y - at.y, target.x - at.x);
    float d = bearing - heading;
    // Both angles come from atan2, so they differ by at most a full turn and one wrap is enough: 3
    // - (-3) = 6 becomes about -0.28.
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;

    float& speed = turn.Vel_angle_speed;
    // Drag acts before the push and the clamp comes last. With default tuning and dt 0.02, a speed
    // of 1 drops to 0.95, rises to 1.05 and is cut to 1.
    speed += dt * ((0.0f - speed) * t.angularDrag * k);
    speed += dt * (sign(d) * t.angularAcceleration * k);
    speed = std::clamp(speed, -t.angularMaxSpeed, t.angularMaxSpeed);
    turn.Vel_angle_rad += speed * k * dt;

    MissileStep out;
    out.turn = turn;
    out.d = d;
    // The lean affects only the rotation, not the flight path. An error of 1 radian gives 0.8, cut
    // to about 0.47.
    const float lean = std::clamp(d * t.turnAngleMultiplier, -t.maxTurnAngle, t.maxTurnAngle);
    out.rotation = lean * kRadToDeg + turn.Vel_angle_rad * 180.0f / kPi;
    out.velocity =
        bh::Vec2{std::cos(turn.Vel_angle_rad), std::sin(turn.Vel_angle_rad)} * (t.Missile_Speed * k);
    return out;
}

}  // namespace flight
