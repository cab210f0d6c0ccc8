// Physics frame cost: 300 boxes falling onto a ground through the engine (headless World::step)
// against the raw Box2D step of the same boxes, measured side by side in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// At 20 boxes a row in spot(), 300 bodies make 15 full rows. Both the raw and the engine worlds
// loop to this count, so they hold the same load.
constexpr int kBodies = 300;
constexpr int kSteps = 150;  // three seconds: the fall, the pile-up and some settling
constexpr float kStep = 0.02f;

// Start position of box i, filled row by row from the bottom left; the integer division picks the
// row. Box 0 starts at (-12, 2), box 19 at (10.8, 2) and box 299, in row 14, at (10.8, 18.8). The
// 1.2 spacing leaves 0.7 between boxes 0.5 wide, so none overlap at the start.
bh::Vec2 spot(int i) {
    return {static_cast<float>(i % 20) * 1.2f - 12.0f, 2.0f + static_cast<float>(i / 20) * 1.2f};
}

// Builds the pile directly in Box2D and returns the seconds spent in all kSteps steps together;
// the clock starts only once the last body exists.
double raw_box2d_seconds() {
    b2World world({0, -9.81f});
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape gs;
    // SetAsBox takes half extents, so this is a 40 by 1 slab with its top at y = 0.5, below the
    // lowest box, whose underside starts at 1.75.
    gs.SetAsBox(20, 0.5f);
    ground->CreateFixture(&gs, 0);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bh::Vec2 p = spot(i);
        bd.position.Set(p.x, p.y);
        // Damping here and friction below are set by hand because Box2D would otherwise use 0 and
        // 0.2.
        bd.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&bd);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
        // Rescales the body to mass 1 while keeping its shape's inertia per unit of mass. Density
        // 1 over 0.25 square units gives mass 0.25, so the inertia grows fourfold. The division
        // must come before the mass is overwritten, or it would divide by 1 and change nothing.
        b2MassData md;
        b->GetMassData(&md);
        md.I /= md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) world.Step(kStep, 8, 3);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double engine_seconds() {
    bh::World world;
    bh::install_physics(world);
    auto& ground = world.create_object("ground");
    ground.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = bh::BodyType::Static});
    // These figures are twice the half extents given to SetAsBox in the raw world; change both
    // together or the two piles differ.
    ground.add_component<bh::BoxCollider2D>(bh::Vec2{40, 1});
    for (int i = 0; i < kBodies; ++i) {
        auto& o = world.create_object("box");
        o.transform().set_position(spot(i));
        o.add_component<bh::Rigidbody2D>();
        o.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 0.5f});
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) world.step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration builds both piles afresh and times only their steps; the counters give the cost
// of one frame in each and the engine's ratio to the raw floor.
void BM_Physics300BodiesFrame(benchmark::State& state) {
    double raw = 0, engine = 0;
    for (auto _ : state) {
        double r = raw_box2d_seconds();
        double e = engine_seconds();
        raw += r;
        engine += e;
        // Only the engine's time is reported as the iteration's; the raw run shows up in the
        // counters alone.
        state.SetIterationTime(e);
    }
    double frames = static_cast<double>(state.iterations()) * kSteps;
    state.counters["raw_us_per_frame"] = raw / frames * 1e6;
    state.counters["engine_us_per_frame"] = engine / frames * 1e6;
    // A ratio of summed times, so the frame count cancels out and longer iterations weigh more.
    state.counters["ratio_to_raw"] = engine / raw;
}

// Seconds summed over all kSteps frames of one run, not the cost of a single frame.
struct SpriteFrame {
    double update = 0, draw = 0;
};

// The same pile with a sprite on every box, drawn offscreen: update (the frame without drawing)
// and draw are timed apart.
SpriteFrame engine_with_sprites_seconds(bh::Renderer* renderer) {
    bh::World world;
    bh::install_physics(world);
    auto& cam = world.create_object("camera");
    cam.transform().set_position({0, 4, -10});
    cam.add_component<bh::Camera>().orthographic_size = 8;
    auto& ground = world.create_object("ground");
    ground.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = bh::BodyType::Static});
    ground.add_component<bh::BoxCollider2D>(bh::Vec2{40, 1});
    // Made once before the loop, so every box is given the same sprite.
    auto sprite = bh::make_sprite(std::string(BOWHOLD_SOURCE_DIR) + "/content/art/rock.svg", 192);
    for (int i = 0; i < kBodies; ++i) {
        auto& o = world.create_object("box");
        o.transform().set_position(spot(i));
        o.add_component<bh::Rigidbody2D>();
        o.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 0.5f});
        o.add_component<bh::SpriteRenderer>(sprite);
    }
    renderer->draw(world);  // rasterise the sprite once, outside the timing
    SpriteFrame out;
    for (int s = 0; s < kSteps; ++s) {
        auto t0 = std::chrono::steady_clock::now();
        world.step();
        // One reading both ends the update and starts the draw, so no time falls between the two.
        auto t1 = std::chrono::steady_clock::now();
        renderer->draw(world);
        auto t2 = std::chrono::steady_clock::now();
        out.update += std::chrono::duration<double>(t1 - t0).count();
        out.draw += std::chrono::duration<double>(t2 - t1).count();
    }
    return out;
}

void BM_Physics300SpritesUpdateAndDraw(benchmark::State& state) {
    auto made = bh::Renderer::offscreen();
    if (!made) {
        state.SkipWithError(made.error.c_str());
        return;
    }
    // The renderer outlives the iterations, while each of them builds a new world to draw with it.
    auto renderer = *made;
    double raw = 0, update = 0, draw = 0;
    for (auto _ : state) {
        raw += raw_box2d_seconds();
        SpriteFrame f = engine_with_sprites_seconds(renderer.get());
        update += f.update;
        draw += f.draw;
        state.SetIterationTime(f.update + f.draw);
    }
    double frames = static_cast<double>(state.iterations()) * kSteps;
    state.counters["raw_us_per_frame"] = raw / frames * 1e6;
    state.counters["update_us_per_frame"] = update / frames * 1e6;
    state.counters["draw_us_per_frame"] = draw / frames * 1e6;
    state.counters["update_to_raw"] = update / raw;
    // The divisor is still the raw physics step, so this sets drawing against simulating and not
    // against a drawing floor.
    state.counters["draw_to_raw"] = draw / raw;
}

}  // namespace

// Manual time makes the library use the values from SetIterationTime, which leaves out world
// building and the raw runs. The two-second minimum counts that time too, so the real run lasts
// longer.
BENCHMARK(BM_Physics300SpritesUpdateAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Physics300BodiesFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
