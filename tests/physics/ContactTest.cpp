// Contacts: what reaches whom, in which order, and what happens when a side goes away mid-contact.
#include "physics/PhysicsFixture.h"

using namespace physics_test;
using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, BoxLandsOnGroundWithOneCollisionOnEachSide) {
    auto& ground = box_body("ground", {0, -1}, {20, 1}, bh::BodyType::Static);
    ground.set_tag("Ground");
    auto& crate = box_body("crate", {0, 2});
    steps(100);
    EXPECT_EQ(journal.lines, (Lines{"ground.hit crate", "crate.hit ground"}));
    // Resting on the ground's top (y = -0.5) with half its height above it.
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 0.05f);
    const bh::Collision& hit = crate.get_component<ContactLog>()->last;
    EXPECT_TRUE(hit.game_object().compare_tag("Ground"));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);   // from the crate toward the ground
    EXPECT_GT(hit.relative_velocity.y, 1.0f);  // the ground came up at the falling crate
}

TEST_F(PhysicsTest, FallingBodyEntersAndLeavesAStillTrigger) {
    zone("zone", {0, 0}, {4, 1});
    auto& ball = box_body("ball", {0, 3}, {0.5f, 0.5f});
    int entered = steps_until_line(100);
    ASSERT_GT(entered, 0);
    EXPECT_EQ(journal.lines, (Lines{"zone.enter ball", "ball.enter zone"}));
    EXPECT_LT(ball.transform().position().y, 0.5f + 0.25f + 0.2f);  // it is really at the zone
    journal.clear();
    steps(100);
    EXPECT_EQ(journal.lines, (Lines{"zone.exit ball", "ball.exit zone"}));
    EXPECT_LT(ball.transform().position().y, -0.75f);
}

TEST_F(PhysicsTest, PairsThatEndAndBeginAgainAreHeardEveryTime) {
    // Ended pairs leave their room to the next ones: three balls through two zones, twice over.
    zone("left", {-3, 0}, {2, 1});
    zone("right", {3, 0}, {2, 1});
    std::vector<bh::GameObject*> balls;
    for (float x : {-3.0f, 3.0f, -2.5f}) balls.push_back(&box_body("b", {x, 3}, {0.3f, 0.3f}));
    for (int round = 0; round < 2; ++round) {
        journal.clear();
        steps(150);
        int enters = 0, exits = 0;
        for (const std::string& l : journal.lines) {
            enters += l.find(".enter") != std::string::npos;
            exits += l.find(".exit") != std::string::npos;
        }
        EXPECT_EQ(enters, 6) << "round " << round;
        EXPECT_EQ(exits, 6) << "round " << round;
        for (bh::GameObject* b : balls) {
            b->transform().set_position({b->transform().position().x, 3, 0});
            b->get_component<bh::Rigidbody2D>()->set_velocity({0, 0});
        }
    }
}

TEST_F(PhysicsTest, ContactsOfOneStepComeInColliderCreationOrder) {
    zone("zone", {0, 0}, {10, 1});
    // Created left to right but dropped so that all three reach the zone in the same step.
    for (const char* name : {"a", "b", "c"}) box_body(name, {0, 0.9f}, {0.5f, 0.5f});
    world.find("a")->transform().set_position({-3, 0.9f});
    world.find("c")->transform().set_position({3, 0.9f});
    ASSERT_GT(steps_until_line(50), 0);
    EXPECT_EQ(journal.lines, (Lines{"zone.enter a", "a.enter zone", "zone.enter b", "b.enter zone",
                                    "zone.enter c", "c.enter zone"}));
}

// Ends the contact from inside its own begin callback.
class LeaveOnEnter : public bh::Component {
  public:
    enum class How { DisableCollider, DestroyObject, Deactivate };
    explicit LeaveOnEnter(How how) : how_(how) {}
    void on_trigger_enter(bh::Collider&) override {
        switch (how_) {
            case How::DisableCollider:
                get_component<bh::Collider>()->set_enabled(false);
                break;
            case How::DestroyObject:
                world().destroy(game_object());
                break;
            case How::Deactivate:
                game_object().set_active(false);
                break;
        }
    }

  private:
    How how_;
};

TEST_F(PhysicsTest, ContactBegunAndEndedInOneStep) {
    struct Case {
        LeaveOnEnter::How how;
        Lines expected;
    };
    const Case cases[] = {
        // The arrow's own collider goes: the zone hears the exit; the arrow's object is still
        // active and hears it too. Its second zone, touched in the same step, is never entered.
        {LeaveOnEnter::How::DisableCollider,
         {"zone1.enter arrow", "arrow.enter zone1", "zone1.exit arrow", "arrow.exit zone1"}},
        // Deactivated: its components are off, so only the zone hears the exit.
        {LeaveOnEnter::How::Deactivate, {"zone1.enter arrow", "arrow.enter zone1", "zone1.exit arrow"}},
    };
    for (const Case& c : cases) {
        Journal j;
        bh::World w;
        bh::install_physics(w);
        for (const char* name : {"zone1", "zone2"}) {
            auto& z = w.create_object(name);
            z.add_component<bh::BoxCollider2D>(bh::Vec2{4, 1}).set_trigger(true);
            z.add_component<ContactLog>(j);
        }
        auto& arrow = w.create_object("arrow");
        arrow.add_component<bh::Rigidbody2D>();
        arrow.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 0.5f}).set_trigger(true);
        arrow.add_component<ContactLog>(j);
        arrow.add_component<LeaveOnEnter>(c.how);
        for (int i = 0; i < 3; ++i) w.step();
        EXPECT_EQ(j.lines, c.expected) << static_cast<int>(c.how);
    }
}

TEST_F(PhysicsTest, DestroyedObjectHearsNothingAndItsPartnerHearsTheExit) {
    zone("zone", {0, 0}, {4, 4});
    auto& crate = box_body("crate", {0, 0});
    crate.get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    steps(2);
    ASSERT_EQ(journal.lines, (Lines{"zone.enter crate", "crate.enter zone"}));
    journal.clear();
    world.destroy(crate);
    steps(3);
    EXPECT_EQ(journal.lines, (Lines{"zone.exit crate"}));
    EXPECT_EQ(physics.body_count(), 0);
    EXPECT_EQ(physics.collider_count(), 1);
}

TEST_F(PhysicsTest, DestroyedInsideAnEnterCallbackEndsCleanly) {
    zone("zone", {0, 0}, {4, 4});
    auto& crate = box_body("crate", {0, 0});
    crate.add_component<LeaveOnEnter>(LeaveOnEnter::How::DestroyObject);
    steps(3);
    // Destruction happens at the end of the frame; the contact ends then, with the zone told.
    EXPECT_EQ(journal.lines, (Lines{"zone.enter crate", "crate.enter zone", "zone.exit crate"}));
    EXPECT_EQ(world.find("crate"), nullptr);
}

TEST_F(PhysicsTest, DeactivationLeavesTheWorldAndReactivationComesBack) {
    zone("zone", {0, 0}, {4, 4});
    auto& crate = box_body("crate", {0, 0});
    auto* rb = crate.get_component<bh::Rigidbody2D>();
    rb->set_gravity_scale(0);
    rb->set_velocity({0.5f, 0});
    steps(2);
    journal.clear();
    crate.set_active(false);
    EXPECT_FALSE(rb->in_world());
    EXPECT_EQ(journal.lines, (Lines{"zone.exit crate"}));
    journal.clear();
    steps(2);
    EXPECT_TRUE(journal.lines.empty());
    crate.set_active(true);
    EXPECT_TRUE(rb->in_world());
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-5f);  // kept while it was away
    steps(1);
    EXPECT_EQ(journal.lines, (Lines{"zone.enter crate", "crate.enter zone"}));
}

TEST_F(PhysicsTest, DestroyingOnlyTheBodyLeavesItsColliderStatic) {
    zone("zone", {0, 0}, {4, 4});
    auto& coin = box_body("coin", {0, 0});
    auto* rb = coin.get_component<bh::Rigidbody2D>();
    rb->set_gravity_scale(0);
    steps(2);
    journal.clear();
    world.destroy(*rb);
    steps(2);  // gone at the end of the first frame, static from the next step on
    auto* collider = coin.get_component<bh::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->attached_rigidbody(), nullptr);
    EXPECT_TRUE(collider->in_world());
    // A static collider cannot touch a static zone: the old contact ended.
    EXPECT_EQ(journal.lines, (Lines{"zone.exit coin", "coin.exit zone"}));
}

// A body leaving takes every collider on it along; the zones hear the exits pair by pair in
// creation order, whichever side of each pair is older and whatever order the colliders were
// (re)attached in.
TEST_F(PhysicsTest, BodyLeavingEndsThePairsOfAllItsCollidersInCreationOrder) {
    zone("older", {0, 0}, {6, 6});
    auto& crate = box_body("crate", {0, 0});
    crate.get_component<bh::Rigidbody2D>()->set_gravity_scale(0);
    for (const char* name : {"left", "right"}) {
        auto& part = world.create_object(name, &crate.transform());
        part.transform().set_local_position({name[0] == 'l' ? -0.5f : 0.5f, 0, 0});
        part.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 0.5f});
    }
    zone("younger", {0, 0}, {6, 6});
    steps(2);
    world.find("left")->get_component<bh::BoxCollider2D>()->set_size({0.4f, 0.4f});  // re-attached last
    steps(2);
    journal.clear();
    crate.set_active(false);
    EXPECT_EQ(journal.lines, (Lines{"older.exit crate", "younger.exit crate", "older.exit left",
                                    "younger.exit left", "older.exit right", "younger.exit right"}));
    EXPECT_EQ(physics.body_count(), 0);
    EXPECT_EQ(physics.collider_count(), 2);
}

// Most of a crowd leaves before it reaches a zone, enough for the body and collider lists to
// close up; the rest still enter in creation order, and later leavers still hear their exits.
TEST_F(PhysicsTest, ContactsKeepCreationOrderAfterMostOfACrowdLeft) {
    zone("zone", {0, 0}, {200, 1});
    std::vector<bh::GameObject*> crowd;
    for (int i = 0; i < 60; ++i)
        crowd.push_back(
            &box_body("b" + std::to_string(i), {-90.0f + 3.0f * static_cast<float>(i), 0.9f}, {0.5f, 0.5f}));
    steps(1);
    ASSERT_TRUE(journal.lines.empty());
    Lines expected;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 != 0) {
            world.destroy(*crowd[static_cast<size_t>(i)]);
            continue;
        }
        const std::string name = "b" + std::to_string(i);
        expected.insert(expected.end(), {"zone.enter " + name, name + ".enter zone"});
    }
    ASSERT_GT(steps_until_line(50), 0);
    EXPECT_EQ(journal.lines, expected);
    journal.clear();
    world.find("b57")->get_component<bh::Collider>()->set_enabled(false);
    steps(1);
    EXPECT_EQ(journal.lines, (Lines{"zone.exit b57", "b57.exit zone"}));
}
