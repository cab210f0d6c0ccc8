/*
 * Computes a throw's path in closed form, either as a continuous arc or as the sum of whole fixed
 * steps; steps_in links the two by turning a time into a step count.
 */
#include "platform/physics/Trajectory.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace bh {

TrajectoryPredictor TrajectoryPredictor::of(const World& world) {
    const PhysicsWorld* physics = world.service<PhysicsWorld>();
    return {physics ? physics->gravity() : PhysicsWorldDef{}.gravity, world.time().fixed_delta_time()};
}

Vec2 TrajectoryPredictor::ballistic_position(const ThrowDef& d, float t) const {
    return d.position + d.velocity * t + pull_of(d) * (0.5f * t * t);
}

Vec2 TrajectoryPredictor::ballistic_velocity(const ThrowDef& d, float t) const {
    return d.velocity + pull_of(d) * t;
}

int TrajectoryPredictor::steps_in(float t) const {
    if (step_ <= 0 || t <= 0) return 0;
    // Float division may land just under a whole number: 2.9999998 steps plus 0.001 floors to 3,
    // not 2.
    return static_cast<int>(std::floor(t / step_ + 1e-3f));
}

Vec2 TrajectoryPredictor::velocity_after_steps(const ThrowDef& d, int steps) const {
    return d.velocity + pull_of(d) * (step_ * static_cast<float>(steps));
}

Vec2 TrajectoryPredictor::position_after_steps(const ThrowDef& d, int steps) const {
    // Step k moves by h·(v + k·h·a): the sum over k = 1..n is h·n·v + h²·a·n(n+1)/2.
    const float n = static_cast<float>(steps);
    // With h 0.02, a -10, v 0 and n 2, the steps move -0.004 and -0.008, and the formula gives
    // -0.012.
    return d.position + d.velocity * (step_ * n) + pull_of(d) * (step_ * step_ * n * (n + 1) * 0.5f);
}

}  // namespace bh
