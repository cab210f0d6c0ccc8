#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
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
        std::string error;
        renderer = bh::Renderer::offscreen(error);
        if (!renderer) throw std::runtime_error(error);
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

}  // namespace

BENCHMARK(BM_RenderRawCopyFloor)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDrawSprites)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderUpdateAnimatedSprites)->Arg(300)->Unit(benchmark::kMicrosecond);
