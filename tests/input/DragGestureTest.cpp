// The drag gesture: which phase each frame is, and the press point, pull and angle it keeps.
#include <gtest/gtest.h>

#include "platform/input/DragGesture.h"

namespace {

struct Frame {
    bool down, held, up;
    bh::Vec2 finger;
    bh::DragPhase phase;
};

using P = bh::DragPhase;

void play(bh::DragGesture& g, std::initializer_list<Frame> frames) {
    int i = 0;
    for (const Frame& f : frames) {
        EXPECT_EQ(g.read(f.down, f.held, f.up, f.finger), f.phase) << "frame " << i;
        ++i;
    }
}

TEST(DragGesture, PressPullAndReleaseKeepTheLastPull) {
    bh::DragGesture g;
    play(g, {{false, true, false, {0, 0}, P::None},  // held without a press of ours
             {true, true, false, {2, 1}, P::Press},
             {false, true, false, {0, 2}, P::Held},
             {false, true, false, {-1, 0}, P::Held}});
    EXPECT_TRUE(g.dragging());
    EXPECT_EQ(g.press_point(), (bh::Vec2{2, 1}));
    EXPECT_EQ(g.finger(), (bh::Vec2{-1, 0}));
    EXPECT_EQ(g.pull(), (bh::Vec2{3, 1}));
    EXPECT_FLOAT_EQ(g.pull_length(), std::sqrt(10.0f));
    EXPECT_FLOAT_EQ(g.angle(), std::atan2(1.0f, 3.0f) * 57.29578f);
    EXPECT_EQ(g.held_frames(), 2);
    // Letting go far away does not move the aim.
    play(g, {{false, false, true, {9, 9}, P::Release}, {false, false, true, {9, 9}, P::None}});
    EXPECT_FALSE(g.dragging());
    EXPECT_EQ(g.pull(), (bh::Vec2{3, 1}));
}

TEST(DragGesture, APressAlwaysStartsAFreshDrag) {
    bh::DragGesture g;
    play(g, {{true, true, false, {0, 0}, P::Press}, {false, true, false, {-2, 0}, P::Held}});
    // A press over a drag never released (a tap in one frame counts as a press) starts again.
    play(g, {{true, false, true, {5, 5}, P::Press}});
    EXPECT_TRUE(g.dragging());
    EXPECT_EQ(g.press_point(), (bh::Vec2{5, 5}));
    EXPECT_EQ(g.held_frames(), 0);
    // Released on the next frame with no held frame: the pull is what the last drag left.
    play(g, {{false, false, true, {5, 5}, P::Release}});
    EXPECT_EQ(g.held_frames(), 0);
    EXPECT_EQ(g.pull(), (bh::Vec2{2, 0}));
}

TEST(DragGesture, AZeroPullPointsAlongX) {
    bh::DragGesture g;
    play(g, {{true, true, false, {1, 1}, P::Press}, {false, true, false, {1, 1}, P::Held}});
    EXPECT_EQ(g.pull(), (bh::Vec2{0, 0}));
    EXPECT_EQ(g.angle(), 0.0f);
    EXPECT_EQ(bh::angle_degrees({0, -1}), -90.0f);
}

}  // namespace
