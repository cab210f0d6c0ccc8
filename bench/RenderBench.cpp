#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BattleWorld.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlWindow.h"
#include "platform/render/SpriteRenderer.h"

namespace {

std::string sprite_file() {
    // A small flat fixture from the tests; the cost measured is drawing, not art.
    return std::string(BOWHOLD_SOURCE_DIR) + "/tests/data/render/red_square.svg";
}

// 100 px of art at 200 px per unit is half a unit: 36 reference pixels under a camera of size 5.
constexpr bh::Vec2 kDrawnSize{36, 36};

struct SpriteField {
    bh::World world;
    std::shared_ptr<bh::Renderer> renderer;
    bh::SpriteRef sprite = bh::make_sprite(sprite_file(), 200);  // 0.5 world units, 36 px
    explicit SpriteField(int n, bool animate) {
        auto made = bh::Renderer::offscreen();
        if (!made) throw std::runtime_error(made.error);
        renderer = *made;
        world.create_object("Camera").add_component<bh::Camera>();
        for (int i = 0; i < n; ++i) {
            auto& o = world.create_object("Sprite");
            o.transform().set_position({-8.0f + (i % 30) * 0.55f, -4.5f + (i / 30) * 0.9f});
            o.transform().set_local_euler_angles({0, 0, static_cast<float>(i * 7 % 360)});
            auto& sr = o.add_component<bh::SpriteRenderer>(sprite);
            sr.order_in_layer = i % 5;
            if (animate) {
                auto& a = o.add_component<bh::Animator>();
                a.add_clip(
                    "sway",
                    {{bh::Tween::rotation(0, 20, 0, 0.5f), bh::Tween::rotation(20, 0, 0.5f, 0.5f)}, true});
                a.set_trigger("sway");
            }
        }
        world.step();  // first run callbacks and rasters out of the way
        renderer->draw(world);
    }
};

double seconds_per(const std::function<void()>& f, int reps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

// The floor: the same number of plain texture copies of the same sprite, no scene walk, no sorting,
// no rotation.
void BM_RenderRawCopyFloor(benchmark::State& state) {
    SpriteField f(0, false);
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) f.renderer->draw_plain_copies(*f.sprite, n, kDrawnSize);
}

void BM_RenderDrawSprites(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    SpriteField f(n, false);
    double floor = seconds_per([&] { f.renderer->draw_plain_copies(*f.sprite, n, kDrawnSize); }, 20);
    auto t0 = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        f.renderer->draw(f.world);
        ++frames;
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                  static_cast<double>(frames);
    state.counters["x_floor"] = each / floor;
    state.counters["draw_calls"] = f.renderer->last_draw_calls();
}

// One frame of engine work for the same field with an animator on every sprite, without drawing.
void BM_RenderUpdateAnimatedSprites(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    SpriteField f(n, true);
    double floor = seconds_per([&] { f.renderer->draw_plain_copies(*f.sprite, n, kDrawnSize); }, 20);
    auto t0 = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        f.world.step();
        ++frames;
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                  static_cast<double>(frames);
    state.counters["x_floor"] = each / floor;
}

using Clock = std::chrono::steady_clock;

/// A busy battle drawn by `renderer`: the main screen with 300 monsters, 200 arrows and 100
/// coins, against plain copies of one sprite from one texture into the very rectangles that the
/// frame's draws covered, timed in turns so a busy machine slows both alike.
void busy_battle(benchmark::State& state, std::shared_ptr<bh::Renderer> renderer) {
    bench::GameWorld g(5, renderer);
    bench::crowd(g.world, bench::crowd_of(300));
    for (int f = 0; f < 10; ++f) g.world.step();  // first runs, rasters and texts out of the way
    renderer->record_draws(true);
    renderer->draw(g.world);
    const std::vector<bh::Rect> rects = renderer->last_draw_rects();
    renderer->record_draws(false);
    const bh::SpriteRef one = bh::make_sprite(sprite_file());
    renderer->draw_plain_copies(*one, rects);
    double frame = 0, floor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        renderer->draw(g.world);
        auto t1 = Clock::now();
        renderer->draw_plain_copies(*one, rects);
        auto t2 = Clock::now();
        frame += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["x_floor"] = frame / floor;
    state.counters["floor_us"] = floor / static_cast<double>(state.iterations()) * 1e6;
    const bh::RenderStats stats = renderer->last_stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["texture_switches"] = stats.texture_switches;
}

void BM_RenderBusyBattleOffscreen(benchmark::State& state) {
    auto renderer = bh::Renderer::offscreen();
    if (!renderer) {
        state.SkipWithError(renderer.error.c_str());
        return;
    }
    busy_battle(state, *renderer);
}

void BM_RenderBusyBattleWindow(benchmark::State& state) {
    bh::Result<std::unique_ptr<bh::SdlWindow>> window = bh::fail("");
    bh::Result<std::shared_ptr<bh::Renderer>> renderer = bh::fail("");
    if (bh::display_available()) window = bh::SdlWindow::open("Bowhold bench", 1280, 720);
    if (window) renderer = bh::Renderer::for_window(**window);
    if (!renderer) {
        state.SkipWithError(("no window to draw in: " + (window ? renderer.error : window.error)).c_str());
        return;
    }
    busy_battle(state, *renderer);
}

}  // namespace

BENCHMARK(BM_RenderBusyBattleOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderBusyBattleWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderRawCopyFloor)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDrawSprites)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderUpdateAnimatedSprites)->Arg(300)->Unit(benchmark::kMicrosecond);
