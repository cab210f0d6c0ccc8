// The trajectory predictor against real steps of the physics world.
#include "physics/PhysicsFixture.h"
#include "platform/physics/Trajectory.h"

using namespace physics_test;

namespace {

// Both checks are non-fatal, so a miss in x still lets y and the later samples report, each
// labelled with `what`.
void expect_near(bh::Vec2 got, bh::Vec2 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

}  // namespace

TEST_F(PhysicsTest, PredictedPathsMatchTheStepsOfThePhysicsWorld) {
    struct Case {
        const char* name;
        bh::ThrowDef t;
        bh::Vec2 gravity;
    };
    const Case cases[] = {
        {"arrow", {{-8.1f, 6.3f}, {12, 5}, 1}, {0, -9.81f}},
        {"light", {{0, 0}, {-3, 8}, 0.4f}, {0, -9.81f}},
        {"floats", {{2, 1}, {1, -1}, 0}, {0, -9.81f}},
        {"sideways gravity", {{0, 0}, {0, 4}, 1.5f}, {3, -2}},
    };
    for (const Case& c : cases) {
        // Gravity must be set before the predictor is taken from the world below, which is then
        // checked to report this case's value.
        physics.set_gravity(c.gravity);
        auto& o = world.create_object(c.name);
        o.transform().set_position(c.t.position);
        auto& rb = o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = c.t.gravity_scale});
        rb.set_velocity(c.t.velocity);
        const auto path = bh::TrajectoryPredictor::of(world);
        ASSERT_EQ(path.gravity(), c.gravity);
        for (int n = 1; n <= 75; ++n) {
            world.step();
            const float t = static_cast<float>(n) * path.step();
            // Every step runs, but only steps 25, 50 and 75 are compared: 0.5, 1.0 and 1.5 s at
            // 0.02 s a step.
            if (n % 25) continue;
            const std::string at = std::string(c.name) + " after " + std::to_string(n) + " steps";
            expect_near(rb.position(), path.stepped_position(c.t, t), 1e-3f, at);
            expect_near(rb.velocity(), path.stepped_velocity(c.t, t), 1e-3f, at);
            // The arc is off by exactly the stepping lag, which grows with time.
            expect_near(path.ballistic_position(c.t, t) + path.step_lag(c.t, t), rb.position(), 1e-3f, at);
            // Velocity needs no lag term: n steps each adding g × dt sum to g × t, just as on the
            // smooth arc.
            expect_near(path.ballistic_velocity(c.t, t), rb.velocity(), 1e-3f, at);
        }
        // Destruction takes effect at the end of a frame, so one more step clears this body before
        // the next case.
        world.destroy(o);
        world.step();
    }
}

TEST(Trajectory, WholeStepsAndTheLagBetweenThePaths) {
    const bh::TrajectoryPredictor path({0, -10}, 0.02f);
    const bh::ThrowDef drop{{0, 0}, {0, 0}, 1};
    // 0.06 s is three steps even where the division lands a hair below 3; 0.05 s is two.
    EXPECT_EQ(path.steps_in(0.06f), 3);
    EXPECT_EQ(path.steps_in(0.05f), 2);
    // A time before the throw counts as no steps, not a negative number.
    EXPECT_EQ(path.steps_in(-1), 0);
    // One step: the velocity first, then the move: 0.02 × (0.02 × -10).
    EXPECT_FLOAT_EQ(path.position_after_steps(drop, 1).y, -0.004f);
    EXPECT_FLOAT_EQ(path.ballistic_position(drop, 0.02f).y, -0.002f);
    // The lag is half of g × dt × t: 0.5 × -10 × 0.02 × 1 = -0.1. For the single step above it is
    // -0.002, the gap between -0.004 and -0.002.
    EXPECT_FLOAT_EQ(path.step_lag(drop, 1.0f).y, -0.1f);
    EXPECT_EQ(path.position_after_steps(drop, 0), drop.position);
}
