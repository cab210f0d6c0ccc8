#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameWorld.h"
#include "game/data/eventclass.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UiSystem.h"

namespace content_tests {

/// A headless world set up as the game sets it up (silent audio, physics, input, the ad network
/// stand-in, the UI), with the save folder in a fresh temporary directory so no test touches a
/// player's data. Optionally with the offscreen renderer, drawing only the frames asked for.
struct GameSceneHarness {
    std::filesystem::path data_dir;
    std::shared_ptr<bh::Renderer> renderer;
    std::shared_ptr<bh::Trace> trace;
    std::unique_ptr<bh::World> made;
    bh::World& world;

    explicit GameSceneHarness(uint64_t seed = 1, bool with_renderer = false,
                              const std::string& trace_path = {})
        : made(make(seed, with_renderer, trace_path)), world(*made) {}
    ~GameSceneHarness() {
        if (trace) trace->close();
        bh::storage::set_data_dir_override("");
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
    }
    GameSceneHarness(const GameSceneHarness&) = delete;
    GameSceneHarness& operator=(const GameSceneHarness&) = delete;

    bool load() { return world.load_scene_now("GameScene"); }
    /// Steps frames until `done` holds or `limit` frames have passed; true if it held.
    template <class F>
    bool run_until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.step();
        }
        return done();
    }
    /// Draws the current state and writes it as PNG (needs the renderer).
    bool shoot(const std::string& path) {
        if (!renderer) return false;
        renderer->draw(world);
        return bool(renderer->save_png(path));
    }

  private:
    std::unique_ptr<bh::World> make(uint64_t seed, bool with_renderer, const std::string& trace_path) {
        static std::atomic<int> counter{0};
        data_dir = std::filesystem::temp_directory_path() /
                   ("bowhold-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        bh::storage::set_data_dir_override(data_dir.string());
        app::WorldOptions o;
        o.seed = seed;
        if (!trace_path.empty()) {
            trace = std::make_shared<bh::Trace>();
            if (trace->open(trace_path)) o.trace = trace;
        }
        if (with_renderer) {
            renderer = bh::Renderer::offscreen().value.value_or(nullptr);
            o.renderer = renderer;
            o.draw_frame = [](uint64_t) { return false; };  // only shoot() draws
        }
        o.ads = bh::AdSettings::fill();
        o.ads->load_delay = 0;
        return app::make_world(std::move(o));
    }
};

/// How many callbacks of `target` a change-notification holder carries.
template <class T>
int subscriptions_of(const eventclass& holder, const T* target) {
    int n = 0;
    for (const auto& c : holder.evevent) n += c.target == target;
    return n;
}

}  // namespace content_tests
