// Triggers are kept out of Box2D. A scene played by the engine and the same bodies in a bare Box2D
// world, where the triggers are sensor fixtures, must move alike to the last bit and hear the same
// trigger contacts in the same steps: walkers set in place through a resting body and a zone,
// bodies flown by triggers alone, one that tumbles with an off-centre trigger and comes to rest in
// a zone, and a pair the layer matrix refuses.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/core/Math.h"

using namespace physics_test;

namespace {

constexpr int kFoot = 1, kBall = 2, kWalkerTrigger = 3, kZone = 4;

/// A fixture's name and layer in the bare copy.
struct Tag {
    std::string name;
    int layer;
};

/// The bare copy: bodies made, fixtures added and masses set in the order the engine does it.
struct Bare final : b2ContactListener, b2ContactFilter {
    b2World world{{0, -9.81f}};
    std::vector<std::unique_ptr<Tag>> tags;
    std::vector<std::string> lines;

    Bare() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }
    b2Body* body(b2BodyType type, b2Vec2 at, bool fixed_rotation = false, float kg = 1) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = at;
        bd.angularDamping = 0.05f;
        bd.fixedRotation = fixed_rotation;
        b2Body* b = world.CreateBody(&bd);
        if (type == b2_dynamicBody) mass(b, kg);
        return b;
    }
    void box(b2Body* b, const std::string& name, int layer, b2Vec2 size, b2Vec2 at, bool sensor) {
        b2PolygonShape s;
        s.SetAsBox(size.x * 0.5f, size.y * 0.5f, at, 0);
        add(b, s, name, layer, sensor);
    }
    void circle(b2Body* b, const std::string& name, int layer, float r, b2Vec2 at, bool sensor) {
        b2CircleShape s;
        s.m_radius = r;
        s.m_p = at;
        add(b, s, name, layer, sensor);
    }
    void add(b2Body* b, const b2Shape& s, const std::string& name, int layer, bool sensor) {
        tags.push_back(std::make_unique<Tag>(Tag{name, layer}));
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(tags.back().get());
        b->CreateFixture(&fd);
    }
    /// The engine's mass: Box2D's spread of it, scaled to the authored kilograms.
    static void mass(b2Body* b, float kg) {
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        if (b->GetFixtureList() && md.mass > 0 && md.I > 0) {
            md.I *= kg / md.mass;
        } else {
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = kg;
        b->SetMassData(&md);
    }
    static const Tag& tag(b2Fixture* f) { return *reinterpret_cast<const Tag*>(f->GetUserData().pointer); }
    void note(b2Contact* c, const char* what) {
        if (!c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return;
        const std::string& a = tag(c->GetFixtureA()).name;
        const std::string& b = tag(c->GetFixtureB()).name;
        lines.push_back(a + "." + what + " " + b);
        lines.push_back(b + "." + what + " " + a);
    }
    void BeginContact(b2Contact* c) override { note(c, "enter"); }
    void EndContact(b2Contact* c) override { note(c, "exit"); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto refused = [](int x, int y) {
            return (x == kFoot && y == kBall) || (x == kWalkerTrigger && y == kZone);
        };
        const int la = tag(a).layer, lb = tag(b).layer;
        return !refused(la, lb) && !refused(lb, la);
    }
};

std::vector<std::string> sorted_contacts(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.find(".hit ") == std::string::npos) out.push_back(l);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(PhysicsTest, TriggersMoveAndTouchAsBox2DSensorsWould) {
    physics.set_layer_collision(kFoot, kBall, false);
    physics.set_layer_collision(kWalkerTrigger, kZone, false);
    Bare bare;
    std::vector<std::pair<bh::Rigidbody2D*, b2Body*>> pairs;
    auto named = [&](const std::string& name, bh::Vec2 at, int layer = 0) -> bh::GameObject& {
        auto& o = world.create_object(name);
        o.transform().set_position(at);
        o.set_layer(layer);
        o.add_component<ContactLog>(journal);
        return o;
    };
    // Bodies and the fixtures that the engine attaches at its first step, in its order.
    std::vector<std::function<void()>> fixtures;

    named("ground", {0, -0.5f}).add_component<bh::BoxCollider2D>(bh::Vec2{40, 1});
    b2Body* ground = bare.body(b2_staticBody, {0, -0.5f});
    fixtures.push_back([&] { bare.box(ground, "ground", 0, {40, 1}, {0, 0}, false); });
    for (auto [name, at, layer] :
         {std::tuple{"zone", bh::Vec2{2, 0.8f}, kZone}, {"pit", bh::Vec2{-4.3f, 0.3f}, 0}}) {
        named(name, at, layer).add_component<bh::BoxCollider2D>(bh::Vec2{2, 1}).set_trigger(true);
        b2Body* z = bare.body(b2_staticBody, {at.x, at.y});
        fixtures.push_back([&bare, z, n = std::string(name), l = layer] {
            bare.box(z, n, l, {2, 1}, {0, 0}, true);
        });
    }

    auto& ball = named("ball", {0, 0.3f}, kBall);
    pairs.emplace_back(&ball.add_component<bh::Rigidbody2D>(), bare.body(b2_dynamicBody, {0, 0.3f}));
    ball.add_component<bh::CircleCollider2D>(0.3f);
    fixtures.push_back([&, b = pairs.back().second] { bare.circle(b, "ball", kBall, 0.3f, {0, 0}, false); });

    auto& walker = named("walker", {5, 0}, kFoot);
    pairs.emplace_back(&walker.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.fixed_rotation = true}),
                       bare.body(b2_dynamicBody, {5, 0}, true));
    walker.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.2f}).set_offset({0, 0.1f});
    auto& walker_body = named("walker-body", {5, 0}, kWalkerTrigger);
    walker_body.transform().set_parent(&walker.transform(), true);
    auto& walker_trigger = walker_body.add_component<bh::BoxCollider2D>(bh::Vec2{0.8f, 1.2f});
    walker_trigger.set_offset({0, 0.7f});
    walker_trigger.set_trigger(true);
    b2Body* walker_bare = pairs.back().second;
    fixtures.push_back([&] {
        bare.box(walker_bare, "walker", kFoot, {0.6f, 0.2f}, {0, 0.1f}, false);
        bare.box(walker_bare, "walker-body", kWalkerTrigger, {0.8f, 1.2f}, {0, 0.7f}, true);
    });

    // Spinning, with its trigger off its centre: the trigger's area moves its centre of mass.
    auto& tumbler = named("tumbler", {-3, 2});
    pairs.emplace_back(&tumbler.add_component<bh::Rigidbody2D>(), bare.body(b2_dynamicBody, {-3, 2}));
    pairs.back().first->set_angular_velocity(120);
    pairs.back().second->SetAngularVelocity(120 * bh::kDeg2Rad);
    tumbler.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.6f});
    auto& tumbler_trigger = tumbler.add_component<bh::CircleCollider2D>(0.35f);
    tumbler_trigger.set_offset({0.3f, 0.2f});
    tumbler_trigger.set_trigger(true);
    fixtures.push_back([&, b = pairs.back().second] {
        bare.box(b, "tumbler", 0, {0.6f, 0.6f}, {0, 0}, false);
        bare.circle(b, "tumbler", 0, 0.35f, {0.3f, 0.2f}, true);
    });

    // Bodies with a trigger alone, flying through everything and each other.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "arrow" + std::to_string(i);
        const bh::Vec2 at{-6, 1 + 0.5f * static_cast<float>(i)}, v{7, 2 + static_cast<float>(i)};
        auto& arrow = named(name, at);
        pairs.emplace_back(&arrow.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.mass = 0.1f}),
                           bare.body(b2_dynamicBody, {at.x, at.y}, false, 0.1f));
        pairs.back().first->set_velocity(v);
        pairs.back().second->SetLinearVelocity({v.x, v.y});
        arrow.add_component<bh::BoxCollider2D>(bh::Vec2{0.36f, 0.14f}).set_trigger(true);
        fixtures.push_back([&bare, b = pairs.back().second, name] {
            bare.box(b, name, 0, {0.36f, 0.14f}, {0, 0}, true);
        });
    }

    const float dt = world.time().fixed_delta_time();
    std::vector<std::string> heard;
    for (int step = 0; step < 300; ++step) {
        if (step == 0) {
            for (auto& f : fixtures) f();
            for (auto [rb, b] : pairs) Bare::mass(b, rb->mass());
        }
        if (step > 0 && walker.transform().position().x > -3.1f) {
            walker.transform().translate({-0.05f, 0, 0});
            b2Vec2 p = walker_bare->GetPosition();
            p.x -= 0.05f;
            walker_bare->SetTransform(p, walker_bare->GetAngle());
            walker_bare->SetAwake(true);
        }
        journal.clear();
        bare.lines.clear();
        world.step();
        bare.world.Step(dt, 8, 3);
        ASSERT_EQ(sorted_contacts(journal.lines), sorted_contacts(bare.lines)) << "step " << step;
        for (const std::string& l : sorted_contacts(bare.lines))
            heard.push_back(std::to_string(step) + " " + l);
        for (auto [rb, b] : pairs) {
            ASSERT_EQ(rb->position(), (bh::Vec2{b->GetPosition().x, b->GetPosition().y}))
                << rb->game_object().name() << " at step " << step;
            ASSERT_EQ(rb->rotation(), b->GetAngle() * bh::kRad2Deg) << rb->game_object().name();
            ASSERT_EQ(rb->velocity(), (bh::Vec2{b->GetLinearVelocity().x, b->GetLinearVelocity().y}))
                << rb->game_object().name() << " at step " << step;
        }
    }
    // The scene did what it is for: trigger meeting trigger, a resting solid, a refused layer and
    // each other; a moving solid meeting a resting trigger; and a pair of resting bodies that
    // keeps touching.
    auto was_heard = [&](const std::string& line) {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const std::string& h) { return h.ends_with(" " + line); });
    };
    for (const char* line :
         {"arrow0.enter tumbler", "arrow2.enter zone", "walker-body.enter ball", "walker-body.enter arrow2",
          "pit.enter walker", "pit.enter walker-body", "pit.enter tumbler"})
        EXPECT_TRUE(was_heard(line)) << line;
    EXPECT_FALSE(was_heard("zone.enter walker-body"));
    EXPECT_FALSE(was_heard("pit.exit tumbler"));
    EXPECT_FALSE(pairs[2].second->IsAwake());  // the tumbler, at rest in the pit
    EXPECT_FALSE(pairs[1].second->IsAwake());  // the walker, stopped in it
}
