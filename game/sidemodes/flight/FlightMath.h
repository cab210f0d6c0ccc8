#pragma once
#include <optional>

#include "platform/core/Math.h"

/// The steering rules of the flight mode as plain functions, so the plane, the missiles and
/// anything that looks ahead (the bot) run the very same arithmetic.
namespace flight {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kDegToRad = 0.017453292f;

/// +1 for v >= 0 (zero included), -1 below.
inline float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

/// Signed shortest difference from `from` to `to`, in degrees, within (-180, 180].
float delta_angle(float from, float to);

/// The compass heading (degrees) the first held key asks for: "a" 180, "w" 90, "s" -90, "d" 0.
std::optional<float> target_heading(bool a, bool w, bool s, bool d);

struct PlaneStep {
    float heading = 0;   // radians
    float rotation = 0;  // degrees
    bh::Vec2 velocity{};
};

/// One physics step of the plane from its body's velocity toward `target` (degrees; none keeps
/// the heading), turning `angle_speed` radians a second at `speed` times the multiplier.
PlaneStep plane_step(bh::Vec2 velocity, std::optional<float> target, float dt, float speed,
                     float angle_speed);

struct MissileTuning {
    float angularDrag = 0.5f;
    float angularMaxSpeed = 1.0f;
    float angularAcceleration = 1.0f;
    float turnAngleMultiplier = 0.8f;
    float maxTurnAngle = 0.47123894f;
    float Missile_Speed = 0.0f;
};

struct MissileTurn {
    float Vel_angle_rad = 0;
    float Vel_angle_speed = 0;
};

struct MissileStep {
    MissileTurn turn;
    float d = 0;         // bearing error after its single wrap, radians
    float rotation = 0;  // degrees: flight direction plus the lean
    bh::Vec2 velocity{};
};

/// One physics step of a missile at `at` with body velocity `velocity` chasing `target`.
MissileStep missile_step(const MissileTuning& t, MissileTurn turn, bh::Vec2 at, bh::Vec2 velocity,
                         bh::Vec2 target, float dt);

}  // namespace flight
