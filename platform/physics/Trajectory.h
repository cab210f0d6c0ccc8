#pragma once
#include "platform/core/Math.h"

namespace bh {

class World;

/// A body let go at a point with a velocity, pulled by the world's gravity times its scale.
struct ThrowDef {
    Vec2 position{};
    Vec2 velocity{};
    float gravity_scale = 1.0f;
};

/// Where a thrown body will be, for bodies that nothing touches, pushes or damps on the way.
///
/// Two answers: the continuous arc, and the path the fixed steps really fly. The steps are
/// semi-implicit (velocity first, then position), so after n steps of h seconds the body lies
/// a·h·t/2 off the arc in the direction of the pull, with t = n·h: close for aiming, but a hit test
/// or a replay wants the stepped one.
/// @warning The physics caps a step's move at 2 world units (100 units a second at 0.02 s); past that
/// the stepped answer runs ahead of the body.
class TrajectoryPredictor {
  public:
    TrajectoryPredictor(Vec2 gravity, float step) : gravity_(gravity), step_(step) {}
    /// The gravity of the world's physics (standard gravity without one) and its fixed step.
    static TrajectoryPredictor of(const World& world);

    Vec2 gravity() const { return gravity_; }
    float step() const { return step_; }

    /// p + v·t + a·t²/2.
    Vec2 ballistic_position(const ThrowDef& d, float t) const;
    Vec2 ballistic_velocity(const ThrowDef& d, float t) const;

    /// After the whole fixed steps in t (a t within a thousandth of a step of the next one counts it).
    Vec2 stepped_position(const ThrowDef& d, float t) const { return position_after_steps(d, steps_in(t)); }
    Vec2 stepped_velocity(const ThrowDef& d, float t) const { return velocity_after_steps(d, steps_in(t)); }
    Vec2 position_after_steps(const ThrowDef& d, int steps) const;
    Vec2 velocity_after_steps(const ThrowDef& d, int steps) const;
    int steps_in(float t) const;

    /// How far the stepped path lies from the arc after t seconds: a·h·t/2.
    Vec2 step_lag(const ThrowDef& d, float t) const { return pull_of(d) * step_ * t * 0.5f; }

  private:
    Vec2 pull_of(const ThrowDef& d) const { return gravity_ * d.gravity_scale; }

    Vec2 gravity_;
    float step_;
};

}  // namespace bh
