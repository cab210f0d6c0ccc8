/*
 * Checks that laying out only what a change reaches ends in the same figures as laying out from
 * nothing, and that no more is laid out than needed. The tests build the same small scene, step
 * its world, change something and step again. They then compare either the raw bytes of the
 * elements' rects and positions or how far the system's count of laid-out rects has moved. Whether
 * a change comes before or after the first step is what separates a fresh layout from a later one,
 * so the order of calls matters throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Unseen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using bh::Vec2;

// A screen canvas with a panel, a row in a grid and a plain holder, and a world canvas on a walker:
// every kind of parent a change can reach an element through.
struct Screen {
    bh::World world;
    // These two are initialised from world, so world has to stay declared above them: members are
    // built in declaration order. It also means the UI system is installed before the constructor
    // body creates any object.
    bh::UiSystem& ui = bh::UiSystem::install(world);
    bh::Camera& cam = world.create_object("Camera").add_component<bh::Camera>();

    Screen() {
        auto& canvas = world.create_object("Canvas");
        canvas.add_component<bh::Canvas>();
        auto& panel = element("Panel", canvas, {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {-20, -20});
        element("Badge", panel.game_object(), {1, 0}, {1, 0}, {-10, 10}, {40, 40}).set_pivot({1, 0});
        auto& row = element("Row", panel.game_object(), {0, 1}, {0, 1}, {20, -20}, {300, 60});
        row.set_pivot({0, 1});
        auto& grid = row.game_object().add_component<bh::GridLayoutGroup>();
        grid.cell_size = {50, 50};
        grid.spacing = {10, 0};
        grid.constraint = bh::GridLayoutGroup::Constraint::FixedRowCount;
        // The cells get no position or size of their own; the grid supplies both. Three cells of
        // 50 with gaps of 10 take 170 of the row's 300, and a fourth brings that to 230.
        for (const char* name : {"Cell0", "Cell1", "Cell2"})
            element(name, row.game_object(), {0, 0}, {0, 0}, {}, {});
        // The holder has no RectTransform, so a change to it can reach the held element only
        // through the plain transform chain.
        auto& holder = world.create_object("Holder", &panel.transform());
        holder.transform().set_local_scale({1, 1, 1});
        element("Held", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 0}, {80, 20});

        // The walker stands outside the screen canvas, and its bar carries a canvas of its own. At
        // 0.01 units per pixel, the 128 by 20 bar spans 1.28 by 0.2 world units.
        auto& walker = world.create_object("Walker");
        walker.transform().set_position({-2, 1});
        auto& bar = world.create_object("Bar", &walker.transform());
        auto& c = bar.add_component<bh::Canvas>();
        c.set_mode(bh::CanvasMode::World);
        c.world_units_per_pixel = 0.01f;
        bar.add_component<bh::RectTransform>().set_size_delta({128, 20});
        // With its pivot in the corner, the fill leaves a 4 pixel margin all round: 4 + 120 + 4 =
        // 128 across and 4 + 12 + 4 = 20 up.
        element("Fill", bar, {0, 0}, {0, 0}, {4, 4}, {120, 12}).set_pivot({0, 0});
    }

    bh::RectTransform& element(const char* name, bh::GameObject& parent, Vec2 amin, Vec2 amax, Vec2 pos,
                               Vec2 size) {
        auto& rt = world.create_object(name, &parent.transform()).add_component<bh::RectTransform>();
        rt.set_anchor_min(amin);
        rt.set_anchor_max(amax);
        rt.set_anchored_position(pos);
        rt.set_size_delta(size);
        return rt;
    }
    // The result of find is dereferenced unchecked, so the name must exist. rect() further needs a
    // RectTransform on the object, which Holder and Walker lack.
    bh::GameObject& get(const char* name) { return *world.find(name); }
    bh::RectTransform& rect(const char* name) { return *get(name).get_component<bh::RectTransform>(); }

    // Every element's rects and written-back position, as bytes, so "the same" means bit for bit.
    std::string figures() {
        std::string out;
        // This copies the object's memory as it is, so 0.0 and -0.0 count as different. Pass only
        // plain values without padding or pointers, or equal figures could compare unequal.
        auto add = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
        for (const char* name : {"Panel", "Badge", "Row", "Cell0", "Cell1", "Cell2", "Held", "Bar", "Fill"}) {
            bh::GameObject* o = world.find(name);
            // A name that isn't found adds no bytes, so if only one of two screens has the object,
            // the strings differ in length and the comparison fails.
            if (!o) continue;
            const bh::RectTransform& rt = *o->get_component<bh::RectTransform>();
            add(rt.rect());
            add(rt.screen_rect());
            add(rt.screen_scale());
            add(o->transform().position());
        }
        return out;
    }
};

TEST(LayoutChanges, AChangeLaidOutLaterGivesWhatAFreshLayoutGives) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
    };
    // Each change finds its objects by name in the screen it is given, so one entry can be applied
    // to two separate screens.
    const std::vector<Case> cases{
        {"moved element",
         [](Screen& s) {
             s.rect("Badge").set_anchored_position({-30, 5});
         }},
        {"resized parent",
         [](Screen& s) {
             s.rect("Panel").set_size_delta({-200, -100});
         }},
        {"new pivot",
         [](Screen& s) {
             s.rect("Held").set_pivot({0, 1});
         }},
        {"new anchors",
         [](Screen& s) {
             s.rect("Panel").set_anchor_max({0.5f, 0.9f});
         }},
        {"scaled element",
         [](Screen& s) {
             s.get("Panel").transform().set_local_scale({1.5f, 1.5f, 1});
         }},
        {"plain parent moved",
         [](Screen& s) {
             s.get("Holder").transform().set_local_position({1, 2, 0});
         }},
        {"plain parent turned",
         [](Screen& s) {
             s.get("Holder").transform().set_local_euler_angles({0, 0, 30});
         }},
        {"grid cell hidden", [](Screen& s) { s.get("Cell0").set_active(false); }},
        {"grid cell moved out",
         [](Screen& s) { s.get("Cell1").transform().set_parent(&s.get("Holder").transform(), false); }},
        {"grid cell added",
         [](Screen& s) {
             s.element("Cell3", s.get("Row"), {0, 0}, {0, 0}, {}, {});
         }},
        {"grid setting",
         [](Screen& s) {
             // The value is assigned to the member with no setter call, as are the camera's zoom
             // and the world canvas's scale below, so layout has to pick up the new value by
             // itself.
             s.get("Row").get_component<bh::GridLayoutGroup>()->cell_size = {70, 40};
         }},
        {"walker moved",
         [](Screen& s) {
             s.get("Walker").transform().set_position({3, -1});
         }},
        {"camera moved",
         [](Screen& s) {
             s.cam.transform().set_position({1, 0.5f});
         }},
        {"camera zoomed", [](Screen& s) { s.cam.orthographic_size = 7; }},
        {"world canvas rescaled",
         [](Screen& s) { s.get("Bar").get_component<bh::Canvas>()->world_units_per_pixel = 0.02f; }},
        {"reparented",
         [](Screen& s) { s.get("Badge").transform().set_parent(&s.get("Held").transform(), false); }},
    };
    for (const Case& c : cases) {
        // This screen is stepped before the change, so its layout starts from earlier results; the
        // fresh one below gets the change before its first step and has none to reuse.
        Screen later;
        later.world.step();
        later.world.step();
        c.change(later);
        later.world.step();
        Screen fresh;
        c.change(fresh);
        fresh.world.step();
        // Comparing inside EXPECT_TRUE keeps raw bytes out of the failure message, and the case's
        // text says which change broke. A failure doesn't stop the remaining cases.
        EXPECT_TRUE(later.figures() == fresh.figures()) << c.what;
    }
}

TEST(LayoutChanges, ASteadyFrameLaysOutNothingAndAMoveOnlyWhatItReaches) {
    Screen s;
    s.world.step();
    s.world.step();
    // The counter keeps running across frames, so only its difference over one step is meaningful.
    // Each check below relies on the step before it having used up the previous change.
    auto laid_out_in_a_frame = [&s] {
        const uint64_t before = s.ui.rects_laid_out();
        s.world.step();
        return s.ui.rects_laid_out() - before;
    };
    EXPECT_EQ(laid_out_in_a_frame(), 0u);
    s.rect("Badge").set_anchored_position({-30, 5});
    EXPECT_EQ(laid_out_in_a_frame(), 1u) << "the badge alone";
    s.rect("Badge").set_anchored_position({-30, 5});
    EXPECT_EQ(laid_out_in_a_frame(), 0u) << "the same value again changes nothing";
    s.get("Cell2").set_active(false);
    EXPECT_EQ(laid_out_in_a_frame(), 2u) << "the two cells left in the row";
    s.get("Walker").transform().set_position({0, 0});
    EXPECT_EQ(laid_out_in_a_frame(), 2u) << "the walker's bar and its fill, nothing on the screen canvas";
}

// In a world no one sees, the frame leaves world canvases to the draw, which lays them out as a seen
// world's frame had; one that holds a button is laid out all the same, to be pressed where it is.
TEST(LayoutChanges, AnUnseenWorldLeavesWorldCanvasesToTheDraw) {
    // Builds a new screen for each call, moves the walker after one settled frame, and returns the
    // count for the next frame along with the final figures.
    auto walk_then = [](bool unseen, bool button, bool drawn) {
        auto s = std::make_unique<Screen>();
        s->world.local<bh::Unseen>().on = unseen;
        if (button) s->get("Fill").add_component<bh::Button>();
        s->world.step();
        s->get("Walker").transform().set_position({3, -1});
        const uint64_t before = s->ui.rects_laid_out();
        s->world.step();
        // The count is taken before the explicit layout call below, so work done for the draw
        // never shows up as work done in the frame.
        const uint64_t in_frame = s->ui.rects_laid_out() - before;
        if (drawn) s->ui.layout(s->world);
        return std::pair{in_frame, s->figures()};
    };
    const auto seen = walk_then(false, false, false);
    EXPECT_EQ(seen.first, 2u) << "the walker's bar and its fill";
    const auto unseen = walk_then(true, false, false);
    EXPECT_EQ(unseen.first, 0u);
    EXPECT_FALSE(unseen.second == seen.second) << "the bar stays where it was laid out";
    EXPECT_TRUE(walk_then(true, false, true).second == seen.second) << "the draw places it";
    // Both sides have the button, so the scenes differ only in whether the world is seen. Neither
    // calls layout afterwards, so equal figures must come from the frame itself.
    EXPECT_TRUE(walk_then(false, true, false).second == walk_then(true, true, false).second)
        << "a bar with a button is laid out in the frame";
}

}  // namespace
