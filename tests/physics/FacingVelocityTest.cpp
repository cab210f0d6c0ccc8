// Bodies that face their velocity: an arrow turned by the physics flies, touches and reads back
// exactly as one whose script turns it by hand after every step, with far fewer jumps.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Math.h"

using namespace physics_test;

namespace {

/// What an arrow's script does without the body's help: point along the flight every frame.
class TurnByHand : public bh::Component {
  public:
    explicit TurnByHand(bh::Rigidbody2D& body) : body_(&body) {}
    void update() override { transform().set_euler_angles({0, 0, bh::angle_degrees(body_->velocity())}); }

  private:
    bh::Rigidbody2D* body_;
};

/// An arrow shaped like the game's (its point and its effect area ahead of its origin, so its
/// centre of mass is too) flying past trigger zones.
struct Flight {
    Journal journal;
    bh::World world;
    bh::PhysicsWorld& physics = bh::install_physics(world);
    bh::Rigidbody2D* body = nullptr;

    Flight(bool faces, bh::Vec2 from, bh::Vec2 velocity, float damping) {
        for (auto [name, at] :
             {std::pair{"near", bh::Vec2{0, 1}}, {"far", bh::Vec2{9, 2}}, {"high", bh::Vec2{3, 7}}}) {
            auto& zone = world.create_object(name);
            zone.transform().set_position(at);
            zone.add_component<bh::BoxCollider2D>(bh::Vec2{1.6f, 1.4f}).set_trigger(true);
            zone.add_component<ContactLog>(journal);
        }
        auto& arrow = world.create_object("arrow");
        arrow.transform().set_position(from);
        arrow.transform().set_euler_angles({0, 0, bh::angle_degrees(velocity)});
        body = &arrow.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.mass = 0.1f,
                                                                        .linear_damping = damping,
                                                                        .fixed_rotation = true,
                                                                        .bullet = true,
                                                                        .faces_velocity = faces});
        auto& tip = arrow.add_component<bh::BoxCollider2D>(bh::Vec2{0.36f, 0.14f});
        tip.set_offset({0.42f, 0});
        tip.set_trigger(true);
        auto& area = world.create_object("area");
        area.transform().set_parent(&arrow.transform(), false);
        area.transform().set_local_position({0.45f, 0, 0});
        area.add_component<bh::CircleCollider2D>(1.2f).set_trigger(true);
        if (!faces) arrow.add_component<TurnByHand>(*body);
        body->set_velocity(velocity);
    }
};

}  // namespace

TEST(PhysicsFacingVelocity, FliesAsTurnedByHandAfterEveryStep) {
    struct Case {
        const char* name;
        bh::Vec2 from, velocity;
        float damping;
        bool wraps;  // the flight turns through 180 degrees, where only a turn by hand will do
    };
    const Case cases[] = {
        {"flat shot", {-6, 1}, {14, 6}, 0, false},
        {"steep shot with drag", {-6, 1}, {9, 11}, 0.3f, false},
        {"shot to the left", {10, 1}, {-12, 4}, 0, true},
    };
    constexpr int kSteps = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight by_hand(false, c.from, c.velocity, c.damping);
        Flight facing(true, c.from, c.velocity, c.damping);
        for (int i = 0; i < kSteps; ++i) {
            if (i == kSteps / 2) {
                for (Flight* f : {&by_hand, &facing}) f->body->set_position({-2, 4});  // put back in flight
            }
            by_hand.world.step();
            facing.world.step();
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // To the last bit, so a contact can never come a step apart.
            ASSERT_EQ(facing.body->position(), by_hand.body->position());
            ASSERT_EQ(facing.body->velocity(), by_hand.body->velocity());
            ASSERT_EQ(facing.journal.lines, by_hand.journal.lines);
            // And it reads back in the game's own degrees, as the script would have set them.
            ASSERT_EQ(facing.body->transform().rotation_degrees(),
                      by_hand.body->transform().rotation_degrees());
        }
        EXPECT_FALSE(facing.journal.lines.empty());
        EXPECT_EQ(by_hand.physics.hand_turn_count(), 0u);
        // Most steps turn by velocity; a turn that cannot land on the exact float is put there.
        if (!c.wraps) {
            EXPECT_LT(facing.physics.hand_turn_count(), kSteps / 4u);
        }
    }
}

TEST_F(PhysicsTest, BodyFacingItsVelocityStillFacesItAfterABounce) {
    box_body("ground", {0, -0.5f}, {20, 1}, bh::BodyType::Static);
    auto& ball = box_body("ball", {-3, 3}, {0.4f, 0.4f});
    auto* rb = ball.get_component<bh::Rigidbody2D>();
    ball.get_component<bh::BoxCollider2D>()->set_bounciness(0.6f);
    rb->set_faces_velocity(true);
    rb->set_velocity({4, 0});
    bool bounced = false;
    for (int i = 0; i < 80; ++i) {
        world.step();
        bounced = bounced || rb->velocity().y > 0;
        if (rb->velocity().length() > 0.5f) {
            EXPECT_NEAR(rb->rotation(), bh::angle_degrees(rb->velocity()), 1e-3f) << "step " << i + 1;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_FLOAT_EQ(ball.transform().rotation_degrees(), rb->rotation());
}

// The facing turn repeats Box2D's integration of a free body operation for operation, as the
// island solver of 2.4.1 does it; another version may integrate otherwise, and the turn then has
// to be read against it again before this is changed.
TEST(FacingTurn, MirrorsTheBox2DVersionItWasWrittenFor) {
    // Box2D 2.4.1 still calls itself 2.4.0 in b2_version.
    EXPECT_EQ(b2_version.major, 2);
    EXPECT_EQ(b2_version.minor, 4);
    EXPECT_EQ(b2_version.revision, 0);
}
