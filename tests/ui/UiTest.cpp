/*
 * Exercises the UI from rect arithmetic through clicks, canvas order and modal windows to grids,
 * scrolling and world canvases. Most tests build a Ui or a Carousel, place elements in screen
 * pixels with y pointing down, then feed one pointer state per frame and look at clicks, rects or
 * offsets afterwards. A frame sets the pointer first and then steps the world, which handles the
 * input and lays out the elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

namespace {

using bh::PointerState;
using bh::Rect;
using bh::Vec2;

// Members are initialised in the order of declaration, so the world has to come before the UI
// system and the canvas made from it.
struct Ui {
    bh::World world;
    bh::UiSystem& ui = bh::UiSystem::install(world);
    bh::GameObject& canvas = world.create_object("Canvas");
    Ui() {
        canvas.add_component<bh::Canvas>();
        world.create_object("Camera").add_component<bh::Camera>();
    }
    // A child rect of `size` whose top left sits at `at` in a full-screen parent.
    bh::RectTransform& element(const char* name, Vec2 at, Vec2 size, bh::Transform* parent = nullptr) {
        auto& o = world.create_object(name, parent ? parent : &canvas.transform());
        auto& rt = o.add_component<bh::RectTransform>();
        // With anchors and pivot at the parent's top left, the position and size below are plain
        // pixel offsets, and a test can read the expected rect straight from its arguments.
        rt.set_anchors({0, 0});
        rt.set_pivot({0, 0});
        rt.set_anchored_position(at);
        rt.set_size_delta(size);
        return rt;
    }
    void frame(PointerState p) {
        // The pointer must be set before the step, as the step is what acts on it.
        ui.set_pointer(p);
        world.step();
    }
    // The three flags after the position are pressed in this frame, held, and released in this
    // frame. Some tests set the first and last together for a tap that begins and ends in one
    // frame.
    void down(Vec2 at) { frame({at, true, true, false}); }
    void hold(Vec2 at) { frame({at, false, true, false}); }
    void up(Vec2 at) { frame({at, false, false, true}); }
};

TEST(RectLayout, AnchorsPivotsAndSizesPlaceTheRect) {
    Rect parent{100, 50, 400, 200};
    struct Case {
        Vec2 amin, amax, pivot, pos, size;
        Rect want;
    };
    // Bottom right, for example: the anchor is the parent's corner (500, 250), the position moves
    // it to (490, 240), and the pivot (1, 1) puts the 50 by 20 rect's far corner there, so it
    // starts at (440, 220). Where the anchors differ, size is added to the span between them: 400
    // - 20 = 380.
    for (const Case& c : {
             Case{{0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0, 0},
                  {100, 40},
                  {250, 130, 100, 40}},                                                    // centred
             Case{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 30}, {110, 70, 30, 30}},          // from top left
             Case{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 220, 50, 20}},       // bottom right
             Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},  // stretched, inset
             Case{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},        // bottom strip
         }) {
        bh::World w;
        auto& rt = w.create_object("r").add_component<bh::RectTransform>();
        rt.set_anchor_min(c.amin);
        rt.set_anchor_max(c.amax);
        rt.set_pivot(c.pivot);
        rt.set_anchored_position(c.pos);
        rt.set_size_delta(c.size);
        // compute takes the parent rect as an argument, so neither a canvas nor a step is needed
        // here.
        Rect r = rt.compute(parent);
        EXPECT_EQ(r, c.want) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(ButtonClick, NeedsPressAndReleaseInsideWhileInteractable) {
    struct Case {
        const char* what;
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    // The button covers x 100 to 300 and y 100 to 150. The edge case presses on its first corner
    // and releases on the opposite one, so both borders count as inside.
    for (const Case& c :
         {Case{"inside", {150, 120}, {160, 130}, true, 1}, Case{"outside", {50, 50}, {50, 50}, true, 0},
          Case{"press inside, release outside", {150, 120}, {400, 120}, true, 0},
          Case{"press outside, release inside", {400, 120}, {150, 120}, true, 0},
          Case{"disabled", {150, 120}, {150, 120}, false, 0},
          Case{"edge", {100, 100}, {300, 150}, true, 1}}) {
        Ui u;
        auto& rt = u.element("Btn", {100, 100}, {200, 50});
        auto& b = rt.game_object().add_component<bh::Button>();
        b.interactable = c.interactable;
        int clicks = 0;
        b.add_listener([&] { ++clicks; });
        u.down(c.press);
        u.hold(c.press);
        // The press has to last through a frame in which the pointer is merely held, and it never
        // starts on a button that is not interactable.
        EXPECT_EQ(b.pressed(), c.interactable && rt.screen_rect().contains(c.press)) << c.what;
        u.up(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The release ends the press even when it lands outside and no click follows.
        EXPECT_FALSE(b.pressed()) << c.what;
    }
}

TEST(ButtonClick, TopmostTakesThePressAndHandlersRunInOrder) {
    Ui u;
    // The point (120, 120) lies in both buttons. They are siblings, and the one created later is
    // on top.
    auto& below = u.element("Below", {0, 0}, {300, 300}).game_object().add_component<bh::Button>();
    auto& above = u.element("Above", {100, 100}, {50, 50}).game_object().add_component<bh::Button>();
    std::vector<int> calls;
    below.add_listener([&] { calls.push_back(0); });
    above.add_listener([&] { calls.push_back(1); });
    above.add_listener([&] { calls.push_back(2); });
    u.frame({{120, 120}, true, false, true});  // down and up in one frame
    // Only the upper button's listeners run, in the order they were added.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    above.interactable = false;
    calls.clear();
    u.frame({{120, 120}, true, false, true});
    EXPECT_TRUE(calls.empty()) << "a disabled button still covers the one below";
    u.down({120, 120});
    above.game_object().set_active(false);
    u.up({120, 120});
    EXPECT_TRUE(calls.empty()) << "a button hidden while pressed does not click";
}

TEST(ButtonClick, ADisabledButtonComponentIsNoTargetUntilEnabledAgain) {
    Ui u;
    auto& rt = u.element("Btn", {100, 100}, {200, 50});
    auto& b = rt.game_object().add_component<bh::Button>();
    EXPECT_EQ(rt.game_object().get_component<const bh::Button>(), &b) << "a final class, looked up as const";
    int clicks = 0;
    b.add_listener([&] { ++clicks; });
    // Disabling the component differs from setting interactable to false: a button that is not
    // interactable still takes the press, while a disabled component lets it through.
    b.set_enabled(false);
    u.frame({{150, 120}, true, false, true});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(u.ui.press_taken()) << "the press falls through to the game";
    b.set_enabled(true);
    u.frame({{150, 120}, true, false, true});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(u.ui.press_taken());
}

TEST(ButtonClick, WhatAClickChangesIsLaidOutInTheSameFrame) {
    Ui u;
    auto& b = u.element("Btn", {0, 0}, {100, 100}).game_object().add_component<bh::Button>();
    auto& moved = u.element("Moved", {300, 0}, {50, 50});
    auto& shown = u.element("Shown", {0, 300}, {50, 50});
    shown.game_object().set_active(false);
    // Gives the moved element a laid-out position to compare with. The hidden one is inactive
    // before this first step, so it is the click that brings it into the layout.
    u.world.step();
    const float x_before = moved.transform().position().x;
    b.add_listener([&] {
        moved.set_anchored_position({500, 0});
        shown.game_object().set_active(true);
    });
    // No further step follows, so the checks below hold only if layout runs after the listeners
    // within the same frame.
    u.frame({{50, 50}, true, false, true});
    EXPECT_EQ(moved.screen_rect().x, 500);
    EXPECT_GT(moved.transform().position().x, x_before) << "its world position follows";
    EXPECT_EQ(shown.screen_rect().y, 300) << "an element the click showed";
}

// The canvas drawn last takes a press on the spot all of them cover; the order follows sort
// orders, arrivals and departures from one frame to the next.
TEST(CanvasOrder, FollowsSortOrdersArrivalsAndDeparturesFrameByFrame) {
    Ui u;
    std::vector<std::string> taken;
    // Each canvas carries a button over the whole 1280 by 720 screen, so a press in the middle
    // lies on all of them and the name recorded tells which canvas is on top.
    auto canvas_with_button = [&](const char* name, int order) -> bh::Canvas& {
        auto& o = u.world.create_object(name);
        auto& canvas = o.add_component<bh::Canvas>();
        canvas.set_sort_order(order);
        o.add_component<bh::RectTransform>();
        // The listener keeps the name as a bare pointer, which works because the callers pass
        // string literals; taken is held by reference and must outlive the world's last frame.
        u.element(name, {0, 0}, {1280, 720}, &o.transform())
            .game_object()
            .add_component<bh::Button>()
            .add_listener([&taken, name] { taken.emplace_back(name); });
        return canvas;
    };
    auto press = [&] {
        // Cleared first, so the answer belongs to this press and "none" means that no button was
        // clicked.
        taken.clear();
        u.frame({{640, 360}, true, false, true});
        return taken.empty() ? std::string("none") : taken.back();
    };
    bh::Canvas& a = canvas_with_button("a", 0);
    bh::Canvas& b = canvas_with_button("b", 1);
    EXPECT_EQ(press(), "b");
    a.set_sort_order(2);
    EXPECT_EQ(press(), "a") << "a sort order raised between frames";
    bh::Canvas& c = canvas_with_button("c", 3);
    EXPECT_EQ(press(), "c") << "a canvas that arrived";
    u.world.destroy(c.game_object());
    // destroy does not remove the object at once; this step lets it go before the next press is
    // tried.
    u.world.step();  // gone at the end of the frame
    EXPECT_EQ(press(), "a") << "a canvas that left";
    a.game_object().set_active(false);
    EXPECT_EQ(press(), "b");
    // d gets the same order as b, which is on top while a is hidden, so only their age can decide.
    canvas_with_button("d", 1);
    EXPECT_EQ(press(), "d") << "of two with one sort order, the younger is on top";
    a.game_object().set_active(true);
    EXPECT_EQ(press(), "a") << "a canvas enabled again";
    // Leaves b at 5, d at 1 and a at -1. Both changes fall between two frames, so the next frame
    // has to sort by the two new values together.
    b.set_sort_order(5);
    a.set_sort_order(-1);
    EXPECT_EQ(press(), "b") << "two orders changed in one frame";
    bh::Canvas& e = canvas_with_button("e", 7);
    bh::Canvas& f = canvas_with_button("f", 7);
    EXPECT_EQ(press(), "f");
    // e and f both have order 7 and f was on top as the younger. Moving f to the persistent scene
    // puts it earlier in the drawing order, and so below e.
    u.world.dont_destroy_on_load(f.game_object());
    EXPECT_EQ(press(), "e") << "the persistent scene's canvases come first among equals";
    // Now e has -5 and f -6, both below b's 5. With its old rank of 7, e would still take the
    // press.
    e.game_object().set_active(false);
    e.set_sort_order(-5);  // while disabled
    e.game_object().set_active(true);
    f.set_sort_order(-6);
    EXPECT_EQ(press(), "b") << "a rank changed while disabled counts once it is enabled";
    // Has the highest order of all, but is enabled and disabled again before a step runs, so it
    // must leave no trace in the order.
    bh::Canvas& g = canvas_with_button("g", 9);
    g.game_object().set_active(false);
    EXPECT_EQ(press(), "b") << "a canvas enabled and disabled between two frames";
}

TEST(CanvasOrder, CountsCanvasesEnabledBeforeTheUiWasInstalled) {
    bh::World w;
    std::string taken;
    // Built by hand, because the Ui fixture installs the UI system in its constructor and one
    // canvas here has to exist before that.
    auto add = [&](const char* name, int order) {
        auto& o = w.create_object(name);
        o.add_component<bh::Canvas>().set_sort_order(order);
        o.add_component<bh::RectTransform>();
        auto& b = w.create_object(name, &o.transform());
        auto& rt = b.add_component<bh::RectTransform>();
        rt.set_anchors({0, 0});
        rt.set_pivot({0, 0});
        rt.set_size_delta({1280, 720});
        b.add_component<bh::Button>().add_listener([&taken, name] { taken = name; });
    };
    add("early", 1);
    bh::UiSystem& ui = bh::UiSystem::install(w);
    // Has the lower order, so it takes the press only if the earlier canvas was not counted.
    add("late", 0);
    ui.set_pointer({{640, 360}, true, false, true});
    w.step();
    EXPECT_EQ(taken, "early");
}

TEST(ModalWindow, TakesEveryPressWhileShownAndHidesWhatLiesUnderIt) {
    Ui u;
    // A second canvas under the first, as the HUD lies under a window.
    auto& lower = u.world.create_object("Lower");
    lower.add_component<bh::Canvas>().set_sort_order(-1);
    lower.add_component<bh::RectTransform>();
    // Three layers share the screen: this button on the lower canvas, Beside in the top left
    // corner of the upper one, and the window over both, made last so that it lies on top of its
    // sibling.
    auto& under =
        u.element("Under", {0, 0}, {1280, 720}, &lower.transform()).game_object().add_component<bh::Button>();
    auto& beside = u.element("Beside", {0, 0}, {200, 200}).game_object().add_component<bh::Button>();
    bh::RectTransform& window = u.element("Window", {0, 0}, {1280, 720});
    window.modal = true;
    auto& ok =
        u.element("Ok", {600, 300}, {100, 60}, &window.transform()).game_object().add_component<bh::Button>();
    int under_clicks = 0, beside_clicks = 0, ok_clicks = 0;
    under.add_listener([&] { ++under_clicks; });
    beside.add_listener([&] { ++beside_clicks; });
    ok.add_listener([&] { ++ok_clicks; });

    // The first point lies over both Beside and Under, the second over Under alone. The window has
    // no button at either, yet the press counts as taken.
    for (Vec2 p : {Vec2{100, 100}, Vec2{900, 600}}) {
        u.frame({p, true, false, true});
        EXPECT_TRUE(u.ui.press_taken()) << p.x;
    }
    EXPECT_EQ(under_clicks + beside_clicks, 0);
    // Inside Ok, which covers x 600 to 700 and y 300 to 360: children of the modal window still
    // get their clicks.
    u.frame({{650, 330}, true, false, true});
    EXPECT_EQ(ok_clicks, 1);

    window.game_object().set_active(false);
    // The same two points as before. Beside takes the first and covers Under there, so each button
    // ends up with one click.
    u.frame({{100, 100}, true, false, true});
    u.frame({{900, 600}, true, false, true});
    EXPECT_EQ(beside_clicks, 1);
    EXPECT_EQ(under_clicks, 1);
    under.game_object().set_active(false);
    u.frame({{900, 600}, true, false, true});
    EXPECT_FALSE(u.ui.press_taken()) << "a press on no element is the game's";
}

// Shoelace formula: the cross products of neighbouring corners are summed, with the last joined to
// the first, and halved. fabs makes the winding direction irrelevant, and an empty outline gives
// 0. The points must follow the outline in order.
double area(const std::vector<bh::DrawVertex>& fan) {
    double a = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        Vec2 p = fan[i].position, q = fan[(i + 1) % fan.size()].position;
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(a) / 2;
}

TEST(ImageFill, ShapesCoverTheirShareOfTheRect) {
    // A square of 100 by 100, so a share of the area is the amount times 10000.
    Rect sq{10, 10, 100, 100};
    for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_NEAR(area(bh::fill_shape(sq, bh::FillMethod::Horizontal, bh::FillOrigin::Left, true, amount)),
                    amount * 10000, 1)
            << amount;
        // For other amounts the angle is not in proportion to the area: a tenth of a turn from the
        // bottom is 36 degrees and covers about 908 of the square, not 1000. Quarters are exact in
        // binary, so the remainder can be compared with 0.
        if (std::fmod(amount, 0.25f) == 0) {  // by symmetry exact for quarters of a square
            EXPECT_NEAR(
                area(bh::fill_shape(sq, bh::FillMethod::Radial360, bh::FillOrigin::Bottom, true, amount)),
                amount * 10000, 1)
                << amount;
        }
    }
    // Filled from the right, 30 of the 100 pixels remain: the left edge moves to 110 - 30 = 80 and
    // the texture is cut at the same place, 1 - 0.3 = 0.7, so the picture is not squeezed.
    auto right = bh::fill_shape(sq, bh::FillMethod::Horizontal, bh::FillOrigin::Right, true, 0.3f);
    EXPECT_NEAR(right[0].position.x, 80, 1e-3f);
    EXPECT_NEAR(right[0].uv.x, 0.7f, 1e-5f);
    // A quarter from the bottom, clockwise on screen, is the lower left quarter.
    auto quarter = bh::fill_shape(sq, bh::FillMethod::Radial360, bh::FillOrigin::Bottom, true, 0.25f);
    // The square's centre is at x 60; the small excess allows for rounding.
    for (auto& v : quarter) EXPECT_LE(v.position.x, 60.001f);
    EXPECT_TRUE(bh::fill_shape(sq, bh::FillMethod::Radial360, bh::FillOrigin::Top, false, -1).empty());

    bh::World w;
    auto& img = w.create_object("i").add_component<bh::Image>();
    // Amounts are clamped to 0 to 1, and NaN has to become 0. NaN compares false with both bounds,
    // so a clamp made of two comparisons can let it through.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}}) {
        img.set_fill_amount(in);
        EXPECT_EQ(img.fill_amount(), out) << in;
    }
}

TEST(GridLayout, PlacesChildrenInCells) {
    Ui u;
    auto& panel = u.element("Panel", {100, 100}, {350, 400});
    auto& grid = panel.game_object().add_component<bh::GridLayoutGroup>();
    grid.cell_size = {100, 50};
    grid.spacing = {10, 5};
    grid.padding_left = 20;
    grid.padding_top = 8;
    std::vector<bh::RectTransform*> kids;
    // Position and size are deliberately far from any cell, so a child the grid did not place
    // would show.
    for (int i = 0; i < 5; ++i) kids.push_back(&u.element("Cell", {999, 999}, {1, 1}, &panel.transform()));
    kids[1]->game_object().set_active(false);  // inactive children take no cell
    u.world.step();
    // (350 - 20 + 10) / 110 = 3 columns.
    struct Want {
        int kid;
        float x, y;
    };
    // Columns start at 100 + 20 = 120 and repeat every 110. The hidden child is skipped, so child
    // 4 is the fourth to be placed and wraps to the second row, at y 100 + 8 + 50 + 5 = 163.
    for (Want want : {Want{0, 120, 108}, Want{2, 230, 108}, Want{3, 340, 108}, Want{4, 120, 163}}) {
        EXPECT_EQ(kids[want.kid]->screen_rect(), (Rect{want.x, want.y, 100, 50})) << want.kid;
    }
    grid.constraint = bh::GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraint_count = 1;
    u.world.step();
    // With one row the fourth visible child goes to the fourth column, even though that lies
    // outside the 350 wide panel.
    EXPECT_EQ(kids[4]->screen_rect().x, 20 + 100 + 3 * 110.0f);
    // Four cells have three gaps between them, and padding is added at the left and the top only.
    EXPECT_EQ(grid.preferred_size(4, 0), (Vec2{20 + 4 * 100 + 3 * 10, 8 + 50}));
}

// The Ui base is complete before these members are initialised, so they can call element. View
// must come before scroll and content, which are both built on it.
struct Carousel : Ui {
    bh::RectTransform& view = element("View", {200, 300}, {400, 100});
    bh::ScrollView& scroll = view.game_object().add_component<bh::ScrollView>();
    bh::RectTransform& content = element("Content", {0, 0}, {0, 100}, &view.transform());
    std::vector<bh::Button*> items;
    Carousel() {
        auto& grid = content.game_object().add_component<bh::GridLayoutGroup>();
        grid.cell_size = {100, 100};
        grid.constraint = bh::GridLayoutGroup::Constraint::FixedRowCount;
        // Content starts with width 0 and takes its width from the grid: 6 cells of 100 make 600,
        // and the view shows 400 of them.
        grid.fit_content = true;
        for (int i = 0; i < 6; ++i) {
            auto& item = element("Item", {}, {}, &content.transform());
            item.set_pivot({0.5f, 0.5f});  // items grow about their centres
            items.push_back(&item.game_object().add_component<bh::Button>());
        }
        scroll.content = &content;
        // Lays out the row once, so tests start with the content's width and the items' rects in
        // place.
        world.step();
    }
};

TEST(ScrollViewDrag, FollowsTheFingerAndStaysClampedToContent) {
    Carousel c;
    ASSERT_EQ(c.content.rect().w, 600);
    c.down({500, 350});
    c.hold({480, 350});  // past the drag threshold: the drag begins here
    // The offset counts from 480, where the drag began, and not from the press at 500: 480 - 380 =
    // 100.
    c.hold({380, 350});
    EXPECT_NEAR(c.scroll.scroll_offset(), 100, 1e-3f);
    // The offset can go no further than content width less view width, 600 - 400 = 200.
    c.hold({-500, 350});  // far past the end
    EXPECT_NEAR(c.scroll.scroll_offset(), 200, 1e-3f) << "600 wide content in a 400 wide view";
    c.hold({2000, 350});
    EXPECT_NEAR(c.scroll.scroll_offset(), 0, 1e-3f);
    c.up({2000, 350});
    EXPECT_EQ(c.scroll.velocity(), 0) << "stopped by the clamp";
    EXPECT_NEAR(c.items[0]->game_object().get_component<bh::RectTransform>()->screen_rect().x, 200, 1e-3f);
}

TEST(ScrollViewDrag, GlidesAfterReleaseAndSlowsDown) {
    Carousel c;
    c.down({500, 350});
    c.hold({488, 350});
    // Several frames of 8 pixels each give the finger a steady speed, which the content keeps on
    // release.
    for (int x = 480; x >= 440; x -= 8) c.hold({static_cast<float>(x), 350});
    c.up({440, 350});
    float at_release = c.scroll.scroll_offset();
    float v0 = c.scroll.velocity();
    // Velocity is that of the content and the offset that of the view over it, so they have
    // opposite signs: the velocity is negative while the offset grows.
    EXPECT_LT(v0, 0) << "content moves left";
    for (int i = 0; i < 5; ++i) c.world.step();
    EXPECT_GT(c.scroll.scroll_offset(), at_release);
    EXPECT_LT(std::fabs(c.scroll.velocity()), std::fabs(v0));
    // Enough frames for the glide to end, and velocity must then be exactly 0, not just small. The
    // offset stays within the limit of 200 wherever the glide stops.
    for (int i = 0; i < 500; ++i) c.world.step();
    EXPECT_EQ(c.scroll.velocity(), 0);
    EXPECT_LE(c.scroll.scroll_offset(), 200.001f);
}

TEST(ScrollViewDrag, ItemsFollowTheContentInTheFrameItMoves) {
    Carousel c;
    auto item_x = [&c] {
        return c.items[0]->game_object().get_component<bh::RectTransform>()->screen_rect().x;
    };
    // Where an item sits follows the scroll offset frame by frame, while dragged and while gliding.
    const float at_rest = item_x() + c.scroll.scroll_offset();
    c.down({500, 350});
    c.hold({488, 350});
    for (int x = 480; x >= 400; x -= 16) {
        c.hold({static_cast<float>(x), 350});
        EXPECT_NEAR(item_x() + c.scroll.scroll_offset(), at_rest, 1e-3f) << "dragged to " << x;
    }
    c.up({400, 350});
    // Without any speed left the loop below would test a content that stands still.
    ASSERT_NE(c.scroll.velocity(), 0);
    for (int i = 0; i < 5; ++i) {
        c.world.step();
        EXPECT_NEAR(item_x() + c.scroll.scroll_offset(), at_rest, 1e-3f) << "gliding, frame " << i;
    }
}

TEST(ScrollViewDrag, ADragIsNotAClickButATapIs) {
    Carousel c;
    int clicks = 0;
    // Item 1 covers x 300 to 400 while the offset is 0, so the presses at 350 land on it.
    c.items[1]->add_listener([&] { ++clicks; });
    c.down({350, 350});
    c.hold({320, 350});
    c.hold({300, 350});
    // The drag began at 320 and moved the content by 20, so item 1 now covers 280 to 380 and the
    // release at 300 is still on it. Only the drag keeps this from being a click.
    c.up({300, 350});
    EXPECT_EQ(clicks, 0);
    // Puts item 1 back under the second press; the step lays the items out at the new offset.
    c.scroll.set_scroll_offset(0);
    c.world.step();
    c.down({350, 350});
    c.hold({353, 350});  // a small wobble stays a tap
    c.up({353, 350});
    EXPECT_EQ(clicks, 1);
}

TEST(ScreenCanvas, WritesElementPositionsIntoTheWorld) {
    Carousel c;  // camera at the origin, 72 px per unit: screen x 640 is world x 0
    c.scroll.set_scroll_offset(0);
    c.world.step();
    // Item 4's centre: 200 + 4 * 100 + 50 = 650 px.
    EXPECT_NEAR(c.items[4]->transform().position().x, 10.0f / 72, 1e-4f);
    // Items have their pivot in the middle, so doubling the scale widens the rect from 100 to 200
    // and leaves its centre at 650.
    c.items[4]->transform().set_local_scale({2, 2, 1});
    c.world.step();
    EXPECT_NEAR(c.items[4]->game_object().get_component<bh::RectTransform>()->screen_rect().w, 200, 1e-3f);
    EXPECT_NEAR(c.items[4]->game_object().get_component<bh::RectTransform>()->screen_rect().center().x, 650,
                1e-3f);
}

TEST(WorldCanvas, FollowsItsTransformThroughTheCamera) {
    Ui u;
    auto& bar = u.world.create_object("HpBar");
    auto& canvas = bar.add_component<bh::Canvas>();
    canvas.set_mode(bh::CanvasMode::World);
    canvas.world_units_per_pixel = 0.01f;
    bar.add_component<bh::RectTransform>().set_size_delta({200, 20});
    auto& fill = u.element("Fill", {0, 0}, {100, 20}, &bar.transform());
    bar.transform().set_position({2, 1});
    u.world.step();
    // 200 canvas px = 2 world units = 144 reference px, centred on world (2, 1) = screen (784, 288).
    Rect r = fill.screen_rect();
    // The fill starts at the bar's top left corner: half of 144 to the left of the centre, and
    // half of 20 * 0.01 * 72 = 14.4 above it.
    EXPECT_NEAR(r.x, 784 - 72, 1e-3f);
    EXPECT_NEAR(r.y, 288 - 7.2f, 1e-3f);
    // Half of the bar's 200 canvas pixels: 100 * 0.01 = 1 world unit, which is 72 pixels on
    // screen.
    EXPECT_NEAR(r.w, 72, 1e-3f);
}

}  // namespace
