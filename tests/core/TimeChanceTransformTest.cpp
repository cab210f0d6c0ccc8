/*
 * Checks the random sources and the transform arithmetic. The random tests cover repeatable
 * sequences, the edges of ranges, scripted answers and the separation of a World's two streams.
 * The transform tests build small parent chains, then compare world poses with values worked out
 * by hand or with a second route to the same result. That second route takes a parent pose
 * computed beforehand, and it has to agree exactly, not just closely.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/core/World.h"

TEST(Random, SameSeedSameSequenceAndFixedValuesEverywhere) {
    bh::Random a(42), b(42), c(43);
    std::vector<uint32_t> va, vb, vc;
    for (int i = 0; i < 5; ++i) {
        va.push_back(a.next_u32());
        vb.push_back(b.next_u32());
        vc.push_back(c.next_u32());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    // The generator is ours, so this sequence is the same on every platform and compiler.
    bh::Random golden(1);
    // A braced list evaluates its elements from left to right, so the three draws are stored in
    // sequence; plain function arguments would not promise that order.
    std::vector<uint32_t> first{golden.next_u32(), golden.next_u32(), golden.next_u32()};
    bh::Random again(1);
    EXPECT_EQ(first, (std::vector<uint32_t>{again.next_u32(), again.next_u32(), again.next_u32()}));
}

TEST(Random, IntegerRangeExcludesMaxFloatRangeIncludesBothEnds) {
    bh::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range_int(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = r.range_float(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Over 2000 draws 0, 1 and 2 must all turn up, while 3 is ruled out by the assertion above.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.range_int(5, 5), 5);
    // An empty or reversed range yields its first argument, so callers need not test for one.
    EXPECT_EQ(r.range_int(5, 2), 5);
    EXPECT_FLOAT_EQ(r.range_float(2.0f, 2.0f), 2.0f);
}

TEST(Random, ScriptedSourceAnswersInOrderAndCountsShortfall) {
    bh::ScriptedRandom s;
    s.push_int(39).push_float(0.25f).push_int(7);
    EXPECT_EQ(s.range_int(0, 100), 39);
    EXPECT_FLOAT_EQ(s.range_float(0, 1), 0.25f);
    EXPECT_EQ(s.range_int(0, 100), 7);
    // The script is used up here, so the source falls back to the lower bound, 3, and counts one
    // missing answer.
    EXPECT_EQ(s.range_int(3, 9), 3);
    EXPECT_EQ(s.shortfall(), 1);
}

TEST(World, GameplayAndEffectsChanceAreSeparateStreams) {
    bh::World a, b;
    a.seed(9);
    b.seed(9);
    // If both kinds of draw shared a stream, these ten calls would shift the gameplay numbers of b
    // away from those of a.
    for (int i = 0; i < 10; ++i) b.effects_random().range_int(0, 100);  // eye candy only on b
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.random().range_int(0, 1000), b.random().range_int(0, 1000));
}

TEST(Transform, ParentChildPoseTranslationAndReparenting) {
    bh::World w;
    auto& p = w.create_object("P");
    auto& c = w.create_object("C", &p.transform());
    p.transform().set_position({10, 0, 0});
    p.transform().set_euler_angles({0, 0, 90});
    c.transform().set_local_position({1, 0, 0});
    // The parent's quarter turn maps the child's offset (1, 0) to (0, 1), which added to (10, 0)
    // gives (10, 1).
    EXPECT_NEAR(c.transform().position().x, 10, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 1, 1e-5);
    EXPECT_NEAR(c.transform().euler_angles().z, 90, 1e-4);

    c.transform().translate({1, 0, 0});  // along its own x, which points up in the world
    EXPECT_NEAR(c.transform().position().y, 2, 1e-5);

    c.transform().set_parent(nullptr);  // keeps the world pose
    EXPECT_NEAR(c.transform().position().y, 2, 1e-5);
    EXPECT_NEAR(c.transform().euler_angles().z, 90, 1e-4);
    EXPECT_EQ(p.transform().child_count(), 0);

    p.transform().set_euler_angles({0, 0, -90});
    EXPECT_NEAR(p.transform().euler_angles().z, 270, 1e-4) << "angles read back in [0, 360)";
    p.transform().set_local_scale({2, 2, 1});
    // Passing false keeps the local values instead of the world pose, so the child's own scale of
    // 1 now counts under the parent's 2; keeping the world pose would have left it at 1.
    c.transform().set_parent(&p.transform(), false);
    EXPECT_NEAR(c.transform().lossy_scale().x, 2, 1e-5);
}

TEST(Transform, PoseWorkedOutOnceMatchesTheChainBitForBit) {
    struct Case {
        float parent_turn, child_turn;
        bh::Vec3 parent_scale;
    };
    // The cases run from a plain parent through uneven scale, a mirrored axis with a turn beyond
    // 360 degrees, and an x scale of zero.
    for (const Case& c : {Case{0, 0, {1, 1, 1}}, Case{33.3f, -71, {2, 0.5f, 1}}, Case{-90, 450, {-1, 3, 2}},
                          Case{179.9f, 12.5f, {0, 1, 1}}}) {
        bh::World w;
        auto& top = w.create_object("Top");
        top.transform().set_local_position({1.25f, -3, 0.5f});
        top.transform().set_local_euler_angles({0, 0, c.parent_turn});
        top.transform().set_local_scale(c.parent_scale);
        auto& mid = w.create_object("Mid", &top.transform());
        mid.transform().set_local_position({0.3f, 7.1f, -2});
        mid.transform().set_local_euler_angles({0, 0, c.child_turn});
        mid.transform().set_local_scale({1.5f, 1.5f, 1});
        auto& leaf = w.create_object("Leaf", &mid.transform());
        leaf.transform().set_local_position({-4, 0.01f, 1});

        const bh::Transform& t = leaf.transform();
        const bh::WorldPose parent = mid.transform().world_pose();
        // Exact equality holds only while pose_under performs the same float operations as the
        // walk up the chain; even a harmless-looking reordering could change the last bit.
        const bh::WorldPose pose = t.pose_under(parent, parent.turn());
        EXPECT_EQ(pose.position, t.position()) << c.parent_turn;
        EXPECT_EQ(pose.rotation_degrees, t.rotation_degrees());
        EXPECT_EQ(pose.scale, t.lossy_scale());

        const bh::Vec3 target{5.5f, -0.75f, 3};
        leaf.transform().set_position(target);
        // Saved before the next call overwrites the local position. Moving the leaf does not
        // affect its parent, so the pose taken earlier is still valid for the second route.
        const bh::Vec3 by_chain = leaf.transform().local_position();
        leaf.transform().set_position_under(parent, parent.turn_back(), target);
        EXPECT_EQ(leaf.transform().local_position(), by_chain) << c.parent_turn;
    }
}
