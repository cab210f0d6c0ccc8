/*
 * Checks clip playback in two layers: first the pure maths of a single tween, then an animator
 * driving an object's transform and sprite through triggers, seeks and world steps. Triggering a
 * bound clip poses the object at once, and later steps or seeks move the clip time on. The
 * animator tests build their own world, so no clip time or pose carries over between them.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Unseen.h"

namespace {

using bh::Clip;
using bh::Tween;

TEST(Tween, ValueFollowsItsEaseBetweenStartAndEnd) {
    // The last two arguments are start time and duration, so this tween runs from 1 s to 3 s: 0.5
    // s gives the start value, 2 s the midpoint and 9 s the end. Position x and y come back in r
    // and g.
    Tween t = Tween::position({0, 0, 0}, {10, -4, 0}, 1.0f, 2.0f);
    EXPECT_EQ(t.value_at(0.5f).r, 0.0f);
    EXPECT_FLOAT_EQ(t.value_at(2.0f).r, 5.0f);
    EXPECT_FLOAT_EQ(t.value_at(2.0f).g, -2.0f);
    EXPECT_EQ(t.value_at(9.0f).r, 10.0f);
    Tween eased = Tween::rotation(0, 100, 0, 1, bh::Ease::InOut);
    EXPECT_FLOAT_EQ(eased.value_at(0.5f).r, 50.0f);
    // The expected value fits 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625 of 100.
    EXPECT_NEAR(eased.value_at(0.25f).r, 15.625f, 1e-4f);
    EXPECT_FLOAT_EQ(Tween::scale({1, 1, 1}, {2, 2, 2}, 0, 0).value_at(0.1f).r, 2.0f)
        << "no duration jumps to the end";
}

struct AnimatedThing {
    bh::World world;
    // Members initialise in declaration order, so the world must stay above the references made
    // through it.
    bh::GameObject& obj = world.create_object("Monster");
    bh::SpriteRenderer& sprite = obj.add_component<bh::SpriteRenderer>();
    bh::Animator& anim = obj.add_component<bh::Animator>();
    AnimatedThing() {
        Clip hop{{Tween::position({0, 0, 0}, {0, 1, 0}, 0, 0.5f)}, false};
        Clip flash{
            {Tween::color({1, 0, 0, 1}, {1, 1, 1, 1}, 0, 0.2f), Tween::scale({1, 1, 1}, {2, 2, 1}, 0, 0.2f)},
            false};
        // The second tween starts where the first ends, in time and in angle, so the one-second
        // loop has no jump.
        Clip sway{{Tween::rotation(0, 10, 0, 0.5f), Tween::rotation(10, 0, 0.5f, 0.5f)}, true};
        anim.add_clip("hop", hop);
        anim.add_clip("flash", flash);
        anim.add_clip("sway", sway);
    }
};

TEST(Animator, RecordsEveryTriggerBoundOrNot) {
    AnimatedThing t;
    t.anim.set_trigger("hop");
    t.anim.set_trigger("calm");
    t.anim.set_trigger("hop");
    EXPECT_EQ(t.anim.triggers(), (std::vector<std::string>{"hop", "calm", "hop"}));
    EXPECT_TRUE(t.anim.was_triggered("calm"));
    EXPECT_FALSE(t.anim.was_triggered("walk"));
    EXPECT_EQ(t.anim.current_clip(), "hop") << "an unbound trigger leaves the clip playing";
}

TEST(Animator, OffsetsAddToWhereverTheObjectIsAndOnceClipsHoldTheirEnd) {
    AnimatedThing t;
    t.obj.transform().set_local_position({5, 0, 0});
    t.anim.set_trigger("hop");
    for (int i = 0; i < 10; ++i) t.world.step();  // 0.2 s
    // 0.2 s of the 0.5 s hop is 0.4 of its one unit rise.
    EXPECT_NEAR(t.obj.transform().local_position().y, 0.4f, 1e-4f);
    t.obj.transform().translate_world({-1, 0, 0});  // the game moves it meanwhile
    for (int i = 0; i < 40; ++i) t.world.step();
    EXPECT_NEAR(t.obj.transform().local_position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(t.obj.transform().local_position().y, 1.0f, 1e-4f);
    EXPECT_FALSE(t.anim.playing());
}

TEST(Animator, ColourAndScaleMultiplyTheRestPoseAndComeBackAfter) {
    AnimatedThing t;
    t.sprite.color = {0.5f, 0.5f, 0.5f, 1};
    t.obj.transform().set_local_scale({3, 3, 1});
    t.anim.set_trigger("flash");
    // No step has run yet: the trigger alone applies the pose at time 0, where green is 0.5 × 0.
    EXPECT_FLOAT_EQ(t.sprite.color.g, 0.0f);
    t.anim.seek(0.1f);
    // Halfway through the flash, green is 0.5 × 0.5 and the scale is 3 × 1.5.
    EXPECT_FLOAT_EQ(t.sprite.color.g, 0.25f);
    EXPECT_FLOAT_EQ(t.obj.transform().local_scale().x, 4.5f);
    t.anim.set_trigger("hop");  // a clip without colour or scale gives them back
    EXPECT_FLOAT_EQ(t.sprite.color.g, 0.5f);
    EXPECT_FLOAT_EQ(t.obj.transform().local_scale().x, 3.0f);
}

TEST(Animator, LoopingClipsWrapAndFollowScaledTime) {
    AnimatedThing t;
    t.anim.set_trigger("sway");
    t.anim.seek(1.25f);
    // 1.25 s wraps to 0.25 s, halfway through the first tween from 0 to 10 degrees.
    EXPECT_NEAR(t.obj.transform().local_euler_angles().z, 5.0f, 1e-3f);
    EXPECT_TRUE(t.anim.playing());
    t.world.time().set_time_scale(0);
    t.world.step();
    EXPECT_NEAR(t.anim.clip_time(), 0.25f, 1e-5f) << "a paused game pauses its clips";
}

// Only a picture's clips stand still where no one looks; a clip that moves anything else (the
// camera's rock) plays on, and so does every clip of a world that is seen.
TEST(Animator, APictureOnlyClipStandsStillInAnUnseenWorld) {
    auto height_after_a_step = [](bool picture_only, bool unseen) {
        AnimatedThing t;
        t.world.local<bh::Unseen>().on = unseen;
        t.anim.picture_only = picture_only;
        t.anim.set_trigger("hop");
        t.world.step();
        return t.obj.transform().local_position().y;
    };
    // Exact zero works because the hop's pose at time 0 adds no height, so any advance of the clip
    // would show.
    EXPECT_EQ(height_after_a_step(true, true), 0.0f);
    EXPECT_GT(height_after_a_step(false, true), 0.0f);
    EXPECT_GT(height_after_a_step(true, false), 0.0f);
}

}  // namespace
