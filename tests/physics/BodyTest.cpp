// Bodies: forces, transform sync both ways, colliders finding their body, layers, determinism.
#include <cstring>

#include "physics/PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace physics_test;
using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, ForceActsOverTheStepAndImpulseAtOnce) {
    struct Case {
        bh::ForceMode mode;
        bh::Vec2 push;
        float mass;
        float expected_vy;  // after one 0.02 s step without gravity
    };
    const Case cases[] = {
        {bh::ForceMode::Force, {0, 150}, 1, 3.0f},  // 150 × 0.02 / 1, a floating text's push
        {bh::ForceMode::Force, {0, 150}, 2, 1.5f},
        {bh::ForceMode::Impulse, {0, 3}, 1, 3.0f},
        {bh::ForceMode::Impulse, {0, 3}, 3, 1.0f},
    };
    for (const Case& c : cases) {
        auto& o = box_body("o", {0, 0});
        auto* rb = o.get_component<bh::Rigidbody2D>();
        rb->set_gravity_scale(0);
        rb->set_mass(c.mass);
        rb->add_force(c.push, c.mode);
        if (c.mode == bh::ForceMode::Impulse) {
            EXPECT_NEAR(rb->velocity().y, c.expected_vy, 1e-4f);
        }
        world.step();
        EXPECT_NEAR(rb->velocity().y, c.expected_vy, 1e-4f) << c.mass;
        world.step();  // a force lasts one step only
        EXPECT_NEAR(rb->velocity().y, c.expected_vy, 1e-4f) << c.mass;
        world.destroy(o);
        world.step();
    }
}

TEST_F(PhysicsTest, ValuesSetBeforeTheBodyJoinsAreKept) {
    auto& o = world.create_object("early");
    o.set_active(false);
    auto& rb = o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.angular_damping = 0});
    rb.set_velocity({2, 0});
    rb.set_angular_velocity(90);
    rb.set_gravity_scale(0);
    rb.add_force({0, 50});
    EXPECT_FALSE(rb.in_world());
    o.set_active(true);
    world.step();
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 1, 1e-4f);
    EXPECT_NEAR(rb.angular_velocity(), 90, 1e-3f);
    EXPECT_NEAR(o.transform().euler_angles().z, 90 * 0.02f, 1e-3f);
    EXPECT_NEAR(o.transform().position().x, 2 * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, GravityAndGravityScale) {
    EXPECT_EQ(physics.gravity(), (bh::Vec2{0, -9.81f}));
    auto& falls = box_body("falls", {-5, 0});
    auto& floats = box_body("floats", {5, 0});
    floats.get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    steps(50);  // one second
    EXPECT_NEAR(falls.get_component<bh::Rigidbody2D>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floats.transform().position().y, 0);
}

TEST_F(PhysicsTest, MovingATransformByCodeTeleportsItsBody) {
    auto& o = box_body("o", {0, 0});
    auto* rb = o.get_component<bh::Rigidbody2D>();
    rb->set_gravity_scale(0);
    rb->set_velocity({1, 0});
    world.step();
    o.transform().set_position(bh::Vec3{10, 5, 0});
    o.transform().set_euler_angles({0, 0, 45});
    world.step();
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);  // moved there, then stepped on with its velocity
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 45, 1e-3f);
    EXPECT_NEAR(o.transform().position().x, 10.02f, 1e-4f);
}

TEST_F(PhysicsTest, ChildColliderBelongsToTheNearestParentBody) {
    auto& cart = world.create_object("cart");
    cart.transform().set_position(bh::Vec3{0, 5, 0});
    cart.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.fixed_rotation = true});
    cart.add_component<bh::BoxCollider2D>();
    auto& arm = world.create_object("arm", &cart.transform());
    arm.transform().set_local_position({2, 0, 0});
    auto& grip = world.create_object("grip", &arm.transform());  // body-less, two levels down
    auto& collider = grip.add_component<bh::CircleCollider2D>(0.25f);
    grip.add_component<ContactLog>(journal);
    world.step();
    EXPECT_EQ(collider.attached_rigidbody(), cart.get_component<bh::Rigidbody2D>());
    box_body("ground", {0, -1}, {20, 1}, bh::BodyType::Static);
    cart.transform().set_euler_angles({0, 0, -90});  // the grip now hangs 2 below the cart's centre
    steps(150);
    // The cart does not fall through: the grip holds it up at its offset from the cart.
    EXPECT_NEAR(cart.transform().position().y, -0.5f + 0.25f + 2.0f, 0.1f);
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "grip.hit ground"), journal.lines.end());
}

TEST_F(PhysicsTest, ChildColliderFollowsEveryChangeAboveIt) {
    auto& cart = box_body("cart", {-5, 0});
    auto& wagon = box_body("wagon", {5, 0});
    for (auto* o : {&cart, &wagon}) o->get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    auto& arm = world.create_object("arm", &cart.transform());
    auto& grip = world.create_object("grip", &arm.transform());
    auto& collider = grip.add_component<bh::CircleCollider2D>(0.25f);
    auto owner = [&] {
        world.step();
        return collider.attached_rigidbody();
    };
    auto* cart_body = cart.get_component<bh::Rigidbody2D>();
    auto* wagon_body = wagon.get_component<bh::Rigidbody2D>();
    EXPECT_EQ(owner(), cart_body);
    EXPECT_EQ(owner(), cart_body);
    arm.transform().set_parent(&wagon.transform());  // moved two levels up
    EXPECT_EQ(owner(), wagon_body);
    auto& arm_body = arm.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
    EXPECT_EQ(owner(), &arm_body);  // a body joins in between
    arm_body.set_enabled(false);
    EXPECT_EQ(owner(), wagon_body);  // and leaves again
    wagon_body->set_enabled(false);
    EXPECT_EQ(owner(), nullptr);  // no body left above: static where it stands
    EXPECT_TRUE(collider.in_world());
    arm.transform().set_parent(&cart.transform());
    EXPECT_EQ(owner(), cart_body);
}

TEST_F(PhysicsTest, ReparentingABodylessObjectMovesItsFixtures) {
    auto& left = box_body("left", {-5, 0});
    auto& right = box_body("right", {5, 0});
    for (auto* o : {&left, &right}) o->get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    right.get_component<bh::Rigidbody2D>()->set_velocity({0, 1});
    auto& tip = world.create_object("tip", &left.transform());
    tip.transform().set_local_position({1, 0, 0});
    auto& collider = tip.add_component<bh::BoxCollider2D>(bh::Vec2{0.2f, 0.2f});
    world.step();
    ASSERT_EQ(collider.attached_rigidbody(), left.get_component<bh::Rigidbody2D>());
    tip.transform().set_parent(&right.transform());  // keeps its world pose, now at x = -4 beside "right"
    world.step();
    EXPECT_EQ(collider.attached_rigidbody(), right.get_component<bh::Rigidbody2D>());
    steps(50);
    // It rides along with its new body, which moves up at 1 unit a second.
    EXPECT_NEAR(tip.transform().position().y, 1.02f, 0.03f);
    EXPECT_NEAR(tip.transform().position().x, -4, 1e-3f);
    // And a collider moved out from under every body becomes static where it stands.
    tip.transform().set_parent(nullptr);
    world.step();
    EXPECT_EQ(collider.attached_rigidbody(), nullptr);
    EXPECT_TRUE(collider.in_world());
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoTouches) {
    struct Case {
        int arrow_layer, target_layer;
        bool blocked;  // the pair is switched off in the matrix
        bool touches;
    };
    const Case cases[] = {
        {10, 0, false, true},
        {10, 8, true, false},
        {31, 8, true, false},
        {8, 10, false, true},  // switching 10/8 off in the row above does not leak into other pairs
        {40, 8, false, true},  // a layer the matrix cannot hold touches everything
    };
    for (const Case& c : cases) {
        Journal j;
        bh::World w;
        auto& p = bh::install_physics(w);
        if (c.blocked) p.set_layer_collision(c.target_layer, c.arrow_layer, false);
        EXPECT_EQ(p.layers_collide(c.arrow_layer, c.target_layer), !c.blocked);
        auto& target = w.create_object("target");
        target.set_layer(c.target_layer);
        target.add_component<bh::BoxCollider2D>(bh::Vec2{4, 4}).set_trigger(true);
        target.add_component<ContactLog>(j);
        auto& arrow = w.create_object("arrow");
        arrow.add_component<bh::Rigidbody2D>();
        arrow.add_component<bh::BoxCollider2D>();
        arrow.set_layer(c.arrow_layer);  // set after the body joined, as a shot arrow's is
        for (int i = 0; i < 3; ++i) w.step();
        EXPECT_EQ(!j.lines.empty(), c.touches) << c.arrow_layer << "/" << c.target_layer;
    }
}

TEST_F(PhysicsTest, RefusesLayersOutsideTheMatrix) {
    std::vector<std::string> log;
    bh::set_log_sink([&](std::string_view l) { log.emplace_back(l); });
    physics.set_layer_collision(32, 0, false);
    bh::set_log_sink({});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("32"), std::string::npos);
    EXPECT_TRUE(physics.layers_collide(0, 31));
}

namespace {

// Boxes and circles dropped from seeded spots onto a ground; returns a hash of every pose.
uint64_t pile_hash(int steps, bool nudge = false) {
    bh::World w;
    bh::install_physics(w);
    auto& ground = w.create_object("ground");
    ground.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = bh::BodyType::Static});
    ground.add_component<bh::BoxCollider2D>(bh::Vec2{30, 1});
    bh::Random r(42);
    std::vector<bh::GameObject*> items;
    for (int i = 0; i < 60; ++i) {
        auto& o = w.create_object("item");
        o.transform().set_position(bh::Vec3{r.range_float(-5, 5), r.range_float(1, 20), 0});
        o.add_component<bh::Rigidbody2D>().set_angular_velocity(r.range_float(-90, 90));
        if (i % 2)
            o.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.4f});
        else
            o.add_component<bh::CircleCollider2D>(0.3f);
        items.push_back(&o);
    }
    if (nudge) items[7]->transform().set_position(items[7]->transform().position() + bh::Vec3{1e-3f, 0, 0});
    for (int i = 0; i < steps; ++i) w.step();
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bits
    for (auto* o : items) {
        float v[3] = {o->transform().position().x, o->transform().position().y,
                      o->transform().rotation_degrees()};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

}  // namespace

TEST(PhysicsDeterminism, SameSceneGivesTheSamePosesAfterManySteps) {
    uint64_t first = pile_hash(300);
    EXPECT_EQ(first, pile_hash(300));
    EXPECT_NE(first, pile_hash(0));                    // the pile did move
    EXPECT_NE(first, pile_hash(300, /*nudge=*/true));  // and the hash sees a small difference
}
