// Two worlds in one process, side by side and on two threads, never see each other's cameras,
// canvases, grids, ad network or store.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "app/GameWorld.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/purchasing/PurchasingService.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

/// A world as the game makes one, with both stand-ins, and a pointer script of its own.
std::unique_ptr<bh::World> make(const std::string& script = "") {
    app::WorldOptions o;
    o.seed = 3;
    o.ads = bh::AdSettings::nofill();
    o.store = bh::StoreSettings::ok();
    o.screens = false;
    auto events = bh::parse_input_script(script, "script");
    EXPECT_TRUE(events) << events.error;
    o.input_source =
        std::make_unique<bh::ScriptInputSource>(events ? std::move(*events) : std::vector<bh::InputEvent>{});
    return app::make_world(std::move(o));
}

/// A camera looking at `camera_x`, and a screen canvas whose grid lays out four buttons in a row of
/// 320-pixel cells, each counting its clicks into `clicks`.
void build_screen(bh::World& w, float camera_x, std::string& clicks) {
    w.create_object("Camera").add_component<bh::Camera>().transform().set_position({camera_x, 0, -10});
    auto& canvas = w.create_object("Canvas");
    canvas.add_component<bh::Canvas>();
    auto& rt = canvas.add_component<bh::RectTransform>();
    rt.set_anchor_min({0, 0});
    rt.set_anchor_max({1, 1});
    auto& grid = canvas.add_component<bh::GridLayoutGroup>();
    grid.cell_size = {320, 720};
    for (int i = 0; i < 4; ++i) {
        auto& b = w.create_object("Button" + std::to_string(i), &canvas.transform());
        b.add_component<bh::RectTransform>();
        b.add_component<bh::Button>().add_listener([&clicks, i] { clicks += std::to_string(i); });
    }
}

TEST(WorldsApart, SideBySideEachHasItsOwnCameraCanvasesGridsAdsAndStore) {
    auto a = make(), b = make();
    std::string clicks_a, clicks_b;
    a->scenes().add("S", [&](bh::World& w) { build_screen(w, -20, clicks_a); });
    b->scenes().add("S", [&](bh::World& w) { build_screen(w, 20, clicks_b); });
    ASSERT_TRUE(a->load_scene_now("S"));
    ASSERT_TRUE(b->load_scene_now("S"));
    for (bh::World* w : {a.get(), b.get()}) {
        bh::Camera* cam = bh::Camera::main(*w);
        ASSERT_TRUE(cam);
        EXPECT_EQ(&cam->world(), w);
        ASSERT_EQ(bh::Canvas::enabled_canvases(*w).size(), 1u);
        EXPECT_EQ(&bh::Canvas::enabled_canvases(*w).front()->world(), w);
        EXPECT_EQ(&bh::AdNetwork::current(*w), w->service<bh::AdNetwork>());
        EXPECT_EQ(&bh::PurchasingService::current(*w), w->service<bh::PurchasingService>());
    }
    EXPECT_NE(&bh::AdNetwork::current(*a), &bh::AdNetwork::current(*b));
    EXPECT_NE(&bh::PurchasingService::current(*a), &bh::PurchasingService::current(*b));

    // The pointer goes through its own world's camera.
    a->service<bh::Input>()->apply({0, bh::InputEvent::Kind::Move, {640, 360}, {}, false});
    EXPECT_EQ(a->service<bh::Input>()->pointer_world(), (bh::Vec2{-20, 0}));

    // Switching one world's grid off leaves the other's laid out: b's buttons stay in their cells.
    a->find("Canvas")->get_component<bh::GridLayoutGroup>()->set_enabled(false);
    EXPECT_FALSE(bh::GridLayoutGroup::any_enabled(*a));
    EXPECT_TRUE(bh::GridLayoutGroup::any_enabled(*b));
    b->step();
    EXPECT_FLOAT_EQ(b->find("Button2")->get_component<bh::RectTransform>()->screen_rect().x, 640);

    // A world without a network of its own gets one, its own, on first use.
    bh::World bare;
    bh::AdNetwork* made = &bh::AdNetwork::current(bare);
    EXPECT_EQ(made, bare.service<bh::AdNetwork>());
    EXPECT_NE(made, &bh::AdNetwork::current(*a));
}

/// Plays a screen for 200 frames: taps on buttons, rocks falling onto a ground with random pushes;
/// returns what happened as one line.
std::string play(float camera_x) {
    auto w = make(
        "10 down 100 300\n11 up 100 300\n50 down 1000 300\n51 up 1000 300\n90 down 700 10\n91 up 700 10\n");
    std::string clicks;
    w->scenes().add("S", [&](bh::World& world) {
        build_screen(world, camera_x, clicks);
        auto& ground = world.create_object("Ground");
        ground.transform().set_position({camera_x, -4, 0});
        ground.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{bh::BodyType::Static});
        ground.add_component<bh::BoxCollider2D>(bh::Vec2{30, 1});
        for (int i = 0; i < 6; ++i) {
            auto& rock = world.create_object("Rock");
            rock.transform().set_position({camera_x + i - 3.0f, 2.0f + i, 0});
            rock.add_component<bh::Rigidbody2D>().set_velocity({world.random().range_float(-2, 2), 0});
            rock.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 0.5f});
        }
    });
    w->load_scene_now("S");
    std::string out;
    for (int f = 1; f <= 200; ++f) {
        w->step();
        if (w->service<bh::Input>()->pointer_down()) {
            bh::Vec2 p = w->service<bh::Input>()->pointer_world();
            char buf[64];
            std::snprintf(buf, sizeof buf, "press %.2f,%.2f ", static_cast<double>(p.x - camera_x),
                          static_cast<double>(p.y));
            out += buf;
        }
    }
    for (bh::GameObject* rock : {w->find("Rock")}) {
        bh::Vec2 p = rock->get_component<bh::Rigidbody2D>()->position();
        char buf[64];
        std::snprintf(buf, sizeof buf, "rock %.4f,%.4f ", static_cast<double>(p.x - camera_x),
                      static_cast<double>(p.y));
        out += buf;
    }
    return out + "clicks " + clicks;
}

TEST(WorldsApart, WorldsOnTwoThreadsPlayAsEachDoesAlone) {
    const std::string alone_left = play(-30), alone_right = play(30);
    // Each press lands in its own world, through its own camera (72 pixels a unit), on its own buttons.
    ASSERT_EQ(alone_left.substr(0, 48), "press -7.50,0.83 press 5.00,0.83 press 0.83,4.86") << alone_left;
    ASSERT_EQ(alone_left.substr(alone_left.size() - 10), "clicks 032") << alone_left;
    std::string left, right;
    for (int round = 0; round < 3; ++round) {
        std::thread t([&] { left = play(-30); });
        right = play(30);
        t.join();
        EXPECT_EQ(left, alone_left) << "round " << round;
        EXPECT_EQ(right, alone_right) << "round " << round;
    }
}

}  // namespace
