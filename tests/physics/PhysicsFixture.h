#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/Probe.h"

namespace physics_test {

using testing_support::Journal;

/// Writes every contact callback as "<object>.<enter|exit|hit> <other object>".
class ContactLog : public bh::Component {
  public:
    explicit ContactLog(Journal& j) : j_(&j) {}
    void on_trigger_enter(bh::Collider& other) override { add("enter", other); }
    void on_trigger_exit(bh::Collider& other) override { add("exit", other); }
    void on_collision_enter(const bh::Collision& c) override {
        add("hit", *c.collider);
        last = c;
    }
    bh::Collision last{};

  private:
    void add(const char* what, bh::Collider& other) {
        j_->add(game_object().name() + "." + what + " " + other.game_object().name());
    }
    Journal* j_;
};

/// A world with physics installed and small builders for bodies and trigger zones.
class PhysicsTest : public ::testing::Test {
  protected:
    Journal journal;  // outlives the world, which may still report while it is torn down
    bh::World world;
    bh::PhysicsWorld& physics = bh::install_physics(world);

    bh::GameObject& box_body(const std::string& name, bh::Vec2 at, bh::Vec2 size = {1, 1},
                             bh::BodyType type = bh::BodyType::Dynamic, bool trigger = false) {
        auto& o = world.create_object(name);
        o.transform().set_position(at);
        o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = type});
        o.add_component<bh::BoxCollider2D>(size).set_trigger(trigger);
        o.add_component<ContactLog>(journal);
        return o;
    }
    /// A trigger without a body of its own: a static zone.
    bh::GameObject& zone(const std::string& name, bh::Vec2 at, bh::Vec2 size) {
        auto& o = world.create_object(name);
        o.transform().set_position(at);
        o.add_component<bh::BoxCollider2D>(size).set_trigger(true);
        o.add_component<ContactLog>(journal);
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    /// Steps until the journal has a line, at most `limit` steps; returns the steps taken.
    int steps_until_line(int limit) {
        for (int i = 1; i <= limit; ++i) {
            world.step();
            if (!journal.lines.empty()) return i;
        }
        return -1;
    }
};

}  // namespace physics_test
