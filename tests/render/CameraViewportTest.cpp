/*
 * Checks the two mappings between pixels and the game's space: the camera converts between the
 * 1280x720 reference screen and the world, and the letterbox fits that screen into a window of
 * another shape. Both are tested in each direction.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Viewport.h"

namespace {

TEST(CameraConversion, ScreenAndWorldMapBothWaysAroundTheCamera) {
    bh::World world;
    auto& cam = world.create_object("Camera").add_component<bh::Camera>();
    // Half the view height in world units: 720 / (2 * 5) = 72.
    cam.orthographic_size = 5;  // 72 px per unit
    cam.transform().set_position({3, -1, -10});
    struct Case {
        bh::Vec2 screen;
        bh::Vec2 world;
    };
    // Screen y runs down and world y up. Pixel (712, 288) is 72 right of and 72 above the centre,
    // so one unit each way from (3, -1) gives (4, 0).
    for (const Case& c : {Case{{640, 360}, {3, -1}}, Case{{0, 0}, {3 - 640.0f / 72, -1 + 5}},
                          Case{{1280, 720}, {3 + 640.0f / 72, -1 - 5}}, Case{{712, 288}, {4, 0}}}) {
        bh::Vec3 w = cam.screen_to_world(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_EQ(w.z, 0.0f);
        bh::Vec2 back = cam.world_to_screen(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
}

// The smaller of the two ratios sets the scale. For 1000x1000 it is 1000 / 1280 = 0.78125; the
// height 562.5 becomes 563, and the bar above gets 218 of the remaining 437. A zero size falls
// back to the reference screen at scale 1.
TEST(Letterbox, KeepsSixteenByNineCentredWithBars) {
    struct Case {
        int w, h;
        bh::Viewport want;
    };
    for (const Case& c : {Case{1280, 720, {0, 0, 1280, 720, 1}},
                          Case{2560, 1440, {0, 0, 2560, 1440, 2}},  // HiDPI drawable of a 1280x720 window
                          Case{1000, 1000, {0, 218, 1000, 563, 0.78125f}},  // bars above and below
                          Case{2000, 720, {360, 0, 1280, 720, 1}},          // bars left and right
                          Case{0, 0, {0, 0, 1280, 720, 1}}}) {              // a minimised window
        bh::Viewport v = bh::letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.want.h) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.scale, c.want.scale) << c.w << "x" << c.h;
    }
    bh::Viewport v = bh::letterbox(2000, 720);
    EXPECT_EQ(v.to_reference({360, 0}), (bh::Vec2{0, 0}));
    // The bar's 360 px come off before dividing by the scale: (1000 - 360) / 1 = 640.
    EXPECT_EQ(v.to_reference({1000, 360}), (bh::Vec2{640, 360}));
    EXPECT_LT(v.to_reference({100, 10}).x, 0) << "a point on the bar lies outside the reference screen";
    bh::Viewport big = bh::letterbox(2560, 1440);
    EXPECT_EQ(big.to_reference({2560, 1440}), (bh::Vec2{1280, 720}));
    EXPECT_EQ(big.to_drawable({640, 360}), (bh::Vec2{1280, 720}));
}

}  // namespace
