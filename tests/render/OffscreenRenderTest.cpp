#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using bh::Color;
using bh::Vec3;

std::string fixture(const char* name) {
    return std::string(BOWHOLD_TEST_DATA_DIR) + "/render/" + name;
}

// A world with a camera of orthographic size 3.6 at the origin: 100 reference pixels per world unit,
// so world (0, 0) is pixel (640, 360) and one unit right is 100 pixels right.
struct Scene {
    bh::World world;
    bh::Renderer* renderer = nullptr;
    std::vector<std::string> log;
    Scene() {
        bh::set_log_sink([this](std::string_view l) { log.emplace_back(l); });
        auto r = bh::Renderer::offscreen();
        EXPECT_TRUE(r) << r.error;
        renderer = &bh::Renderer::install(world, r ? *r : nullptr);
        renderer->clear_color = Color::rgb8(255, 255, 255);
        auto& cam = world.create_object("Camera").add_component<bh::Camera>();
        cam.orthographic_size = 3.6f;
    }
    ~Scene() { bh::set_log_sink({}); }
    bh::SpriteRenderer& sprite(const char* file, Vec3 at, int order = 0) {
        auto& o = world.create_object(file);
        o.transform().set_position(at);
        auto& sr = o.add_component<bh::SpriteRenderer>(bh::make_sprite(fixture(file)));
        sr.order_in_layer = order;
        return sr;
    }
    std::array<uint8_t, 4> at(int x, int y) { return renderer->read_pixel(x, y); }
    /// A UI element centred on a screen canvas, the canvas and the UI made on first use.
    bh::GameObject& ui_element(const char* name, bh::Vec2 size) {
        if (!canvas) {
            bh::UiSystem::install(world);
            canvas = &world.create_object("Canvas");
            canvas->add_component<bh::Canvas>();
        }
        auto& o = world.create_object(name, &canvas->transform());
        o.add_component<bh::RectTransform>().set_size_delta(size);
        return o;
    }
    bh::GameObject* canvas = nullptr;
};

::testing::AssertionResult Rgb(std::array<uint8_t, 4> p, int r, int g, int b) {
    if (std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
                                         << ", wanted " << r << "," << g << "," << b;
}

TEST(OffscreenRender, SpritesLineAndTextLandWhereTheCameraPutsThem) {
    Scene s;
    s.sprite("red_square.svg", {-2, 0});             // 100x100 px centred on (440, 360)
    auto& tall = s.sprite("blue_tall.svg", {2, 1});  // 50x100 px centred on (840, 260)
    tall.transform().set_local_scale({2, 1, 1});     // now 100 px wide
    auto& line = s.world.create_object("Line").add_component<bh::LineRenderer>();
    line.points = {Vec3{-3, -2}, Vec3{3, -2}};  // y = 560, x 340..940
    line.width = 0.2f;                          // 20 px thick
    line.color = Color::rgb8(20, 20, 20);
    auto& ui = bh::UiSystem::install(s.world);
    (void)ui;
    auto& canvas = s.world.create_object("Canvas");
    canvas.add_component<bh::Canvas>();
    auto& label = s.world.create_object("Label", &canvas.transform());
    auto& rt = label.add_component<bh::RectTransform>();
    rt.set_anchors({0, 0});
    rt.set_pivot({0, 0});
    rt.set_anchored_position({40, 40});
    rt.set_size_delta({400, 100});
    auto& text = label.add_component<bh::Text>("활 Bow", 90);
    text.color = Color::rgb8(0, 0, 0);

    s.world.step();

    EXPECT_TRUE(Rgb(s.at(440, 360), 0xe0, 0x40, 0x40));
    EXPECT_TRUE(Rgb(s.at(380, 360), 255, 255, 255));     // just left of the red square
    EXPECT_TRUE(Rgb(s.at(800, 230), 0x30, 0x60, 0xd0));  // top half of the tall sprite is blue
    EXPECT_TRUE(Rgb(s.at(880, 290), 0x30, 0xb0, 0x60));  // bottom half green, and stretched to 100 px
    EXPECT_TRUE(Rgb(s.at(910, 260), 255, 255, 255));
    EXPECT_TRUE(Rgb(s.at(640, 560), 20, 20, 20));
    EXPECT_TRUE(Rgb(s.at(640, 575), 255, 255, 255));
    int dark = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 40; x < 440; ++x) dark += s.at(x, y)[0] < 100;
    EXPECT_GT(dark, 800) << "the text left no ink in its box";
    EXPECT_TRUE(s.log.empty()) << s.log.front();
}

TEST(OffscreenRender, OrderRotationAndFlipAreHonoured) {
    Scene s;
    auto& over = s.sprite("red_square.svg", {0, 0}, 5);
    auto& under = s.sprite("blue_tall.svg", {0, 0}, 1);
    under.transform().set_local_scale({4, 1, 1});  // 200 x 100 px behind the red square
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(640, 360), 0xe0, 0x40, 0x40));
    EXPECT_TRUE(Rgb(s.at(560, 330), 0x30, 0x60, 0xd0));

    over.set_enabled(false);
    under.flip_y = true;  // green on top now
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(560, 330), 0x30, 0xb0, 0x60));

    under.flip_y = false;
    under.transform().set_local_scale({1, 1, 1});
    under.transform().set_local_euler_angles({0, 0, 90});  // a quarter turn left: the blue top points left
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(610, 360), 0x30, 0x60, 0xd0));
    EXPECT_TRUE(Rgb(s.at(670, 360), 0x30, 0xb0, 0x60));
}

TEST(OffscreenRender, MissingSpriteLogsAndDrawsAPlaceholder) {
    Scene s;
    s.sprite("no_such_file.svg", {0, 0});
    s.world.step();
    s.world.step();
    ASSERT_EQ(s.log.size(), 1u) << "logged once, not every frame";
    EXPECT_NE(s.log[0].find("no_such_file.svg"), std::string::npos);
    // A one world unit square of magenta and black checker.
    EXPECT_TRUE(Rgb(s.at(640 - 25, 360 - 25), 255, 0, 200));
    EXPECT_TRUE(Rgb(s.at(640 + 25, 360 - 25), 20, 20, 20));
    EXPECT_TRUE(Rgb(s.at(640 - 60, 360), 255, 255, 255));
}

TEST(OffscreenRender, ImageFillShowsOnlyItsShare) {
    Scene s;
    auto& img = s.ui_element("Bar", {400, 40}).add_component<bh::Image>();  // x 440..840
    img.color = Color::rgb8(0, 0, 0);
    img.fill_method = bh::FillMethod::Horizontal;
    img.set_fill_amount(0.25f);
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(520, 360), 0, 0, 0));
    EXPECT_TRUE(Rgb(s.at(560, 360), 255, 255, 255));
}

// Packed, small pictures share an atlas page; a picture drawn large has a texture of its own. Draws of one
// texture are grouped only where that changes nothing: a small sprite lying on the large one, built
// after it in the same layer and order, stays above it.
TEST(OffscreenRender, GroupingByTextureKeepsWhatLiesOnTop) {
    Scene s;
    s.renderer->pack_pictures(true);                 // as a window does
    s.sprite("blue_tall.svg", {-5, 0});              // apart from everything
    auto& big = s.sprite("red_square.svg", {0, 0});  // 700 px: too large for a page
    big.transform().set_local_scale({7, 7, 1});
    s.sprite("blue_tall.svg", {0, 0});   // on the big square
    s.sprite("red_square.svg", {5, 0});  // apart again
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(640, 330), 0x30, 0x60, 0xd0)) << "the later sprite went under the large one";
    EXPECT_TRUE(Rgb(s.at(640, 200), 0xe0, 0x40, 0x40));
    EXPECT_TRUE(Rgb(s.at(140, 330), 0x30, 0x60, 0xd0));
    const bh::RenderStats stats = s.renderer->last_stats();
    EXPECT_EQ(stats.draw_calls, 4);
    EXPECT_EQ(stats.atlas_pages, 1);
    EXPECT_EQ(stats.own_textures, 1);
    EXPECT_EQ(stats.texture_switches, 3) << "the sprites apart from the large one join one batch";
}

// Packing changes where a picture lies in its texture, never what is drawn: turned, flipped,
// tinted and part-filled pictures look the same packed as with textures of their own.
TEST(OffscreenRender, PackedPicturesDrawAsUnpackedOnes) {
    auto frame = [](bool packed) {
        Scene s;
        s.renderer->pack_pictures(packed);
        auto& turned = s.sprite("blue_tall.svg", {-3, 0.5f});
        turned.transform().set_local_euler_angles({0, 0, 33});
        auto& flipped = s.sprite("red_square.svg", {0, 0.5f});
        flipped.flip_x = true;
        flipped.color = Color(0.5f, 1, 1, 0.8f);
        s.sprite("blue_tall.svg", {3, 0.5f}).transform().set_local_scale({1.3f, 0.7f, 1});
        // Rasterised before the bar at the bar's height, so the bar's cell lies past it on a shelf.
        s.sprite("red_square.svg", {0, -4.5f}).transform().set_local_scale({4, 4, 1});
        auto& bar = s.ui_element("Bar", {400, 40}).add_component<bh::Image>();
        bar.sprite = bh::make_sprite(fixture("blue_tall.svg"));
        bar.fill_method = bh::FillMethod::Horizontal;
        bar.set_fill_amount(0.6f);
        bar.transform().set_local_position({0, -200, 0});
        s.world.step();
        std::vector<std::array<uint8_t, 4>> px;
        for (int y = 150; y < 600; y += 3)
            for (int x = 250; x < 1030; x += 3) px.push_back(s.at(x, y));
        return px;
    };
    const auto own = frame(false), packed = frame(true);
    ASSERT_EQ(own.size(), packed.size());
    int differ = 0;
    for (size_t i = 0; i < own.size(); ++i)
        for (int c = 0; c < 3; ++c) differ += std::abs(own[i][c] - packed[i][c]) > 8;
    EXPECT_EQ(differ, 0);
}

// A text that pulses is rendered once per size step, not once per size it passes through, and is
// drawn at its own size again once it rests.
TEST(OffscreenRender, APulsingTextIsRenderedPerSizeStep) {
    Scene s;
    auto& label = s.ui_element("Label", {560, 120});
    auto& text = label.add_component<bh::Text>("TAP TO START", 60);
    text.alignment = bh::TextAnchor::MiddleCenter;
    text.color = Color::rgb8(0, 0, 0);
    for (int i = 0; i <= 26; ++i) {
        const float k = 1 + 0.08f * static_cast<float>(i) / 26;
        label.transform().set_local_scale({k, k, 1});
        s.world.step();
    }
    const int pulsing = s.renderer->last_stats().texts_rendered;
    EXPECT_LE(pulsing, 5) << "27 sizes between 60 and 64.8 px";
    int ink = 0;
    for (int x = 300; x < 980; ++x) ink += s.at(x, 360)[0] < 100;
    EXPECT_GT(ink, 20) << "the scaled text left no ink";
    label.transform().set_local_scale({1.05f, 1.05f, 1});  // 63 px: on the 64 px step, rendered already
    s.world.step();
    EXPECT_EQ(s.renderer->last_stats().texts_rendered, pulsing);
    for (int i = 0; i < 40; ++i) s.world.step();
    EXPECT_EQ(s.renderer->last_stats().texts_rendered, pulsing + 1) << "at rest, at its own size";
}

// A bar filled a little shows a sliver of its picture, sampled from a raster of the whole bar.
TEST(OffscreenRender, ABarFilledALittleShowsItsPicture) {
    Scene s;
    auto& img = s.ui_element("Bar", {400, 40}).add_component<bh::Image>();  // x 440..840
    img.sprite = bh::make_sprite(fixture("red_square.svg"));
    img.fill_method = bh::FillMethod::Horizontal;
    img.set_fill_amount(0.03f);  // 12 px
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(446, 360), 0xe0, 0x40, 0x40));
    EXPECT_TRUE(Rgb(s.at(456, 360), 255, 255, 255));
}

TEST(OffscreenRender, GraphicsAddedOrRemovedAfterADrawAreDrawnOrNot) {
    Scene s;
    bh::UiSystem::install(s.world);
    auto& canvas = s.world.create_object("Canvas");
    canvas.add_component<bh::Canvas>();
    auto& box = s.world.create_object("Box", &canvas.transform());
    box.add_component<bh::RectTransform>().set_size_delta({100, 100});  // centred: 590..690
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(640, 360), 255, 255, 255));
    auto& img = box.add_component<bh::Image>();
    img.color = Color::rgb8(0, 0, 0);
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(640, 360), 0, 0, 0)) << "an image added after the first draw";
    s.world.destroy(img);
    s.world.step();
    s.world.step();
    EXPECT_TRUE(Rgb(s.at(640, 360), 255, 255, 255)) << "a removed image";
}

TEST(OffscreenRender, ScreenshotsAreWrittenAtTheirFrames) {
    Scene s;
    s.sprite("red_square.svg", {0, 0});
    auto dir = std::filesystem::temp_directory_path() / "bowhold_render_test";
    std::filesystem::create_directories(dir);
    s.renderer->screenshot_at(2, (dir / "two.png").string());
    s.renderer->screenshot_at(9, (dir / "nine.png").string());
    for (int i = 0; i < 3; ++i) s.world.step();
    EXPECT_TRUE(std::filesystem::exists(dir / "two.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nine.png"));
    auto written = s.renderer->save_png((dir / "last.png").string());
    EXPECT_TRUE(written) << written.error;
    EXPECT_GT(std::filesystem::file_size(dir / "last.png"), 100u);
    auto refused = s.renderer->save_png((dir / "missing_dir" / "x.png").string());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("missing_dir"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRender, FrameFileArgumentsAreParsedOrNamed) {
    struct Case {
        const char* arg;
        bool ok;
        uint64_t frame;
        const char* path;
    };
    for (const Case& c :
         {Case{"200:out.png", true, 200, "out.png"}, Case{"0:a:b.png", true, 0, "a:b.png"},
          Case{"x:out.png", false, 0, ""}, Case{"12", false, 0, ""}, Case{"12:", false, 0, ""},
          Case{"-3:o.png", false, 0, ""}, Case{":o.png", false, 0, ""}}) {
        const auto shot = bh::parse_frame_file(c.arg);
        EXPECT_EQ(bool(shot), c.ok) << c.arg;
        if (shot) {
            EXPECT_EQ(shot->frame, c.frame);
            EXPECT_EQ(shot->path, c.path);
        } else {
            EXPECT_FALSE(shot.error.empty()) << c.arg;
        }
    }
}

}  // namespace
