#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/AdSettings.h"
#include "platform/audio/AudioService.h"
#include "platform/input/InputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/purchasing/StoreSettings.h"

namespace bh {
class Renderer;
class Trace;
class World;
}  // namespace bh

namespace content {
struct DesignTables;
}

namespace app {

/// What a game world is made of. The game fills it from its command line; a test takes only the
/// parts it needs, and gets them in the same frame phases, in the same order, as the game.
struct WorldOptions {
    /// Seeds both random streams; none keeps the world's fixed default streams.
    std::optional<uint64_t> seed;
    /// Checked design tables the screens read; none: the table holder loads its own.
    std::shared_ptr<content::DesignTables> tables;
    std::shared_ptr<bh::Trace> trace;
    /// No audio service at all when empty.
    std::optional<bh::AudioMode> audio = bh::AudioMode::Silent;
    /// No physics at all when empty.
    std::optional<bh::PhysicsWorldDef> physics = bh::PhysicsWorldDef{};
    /// The input service; its source, if given (an input script), else none until one is set.
    bool input = true;
    std::unique_ptr<bh::InputSource> input_source;
    /// The bot plays through the input (it replaces any source).
    bool autoplay = false;
    /// Headless: the stand-ins' overlays answer by themselves, and each frame settles on their workers.
    bool headless = true;
    /// The ad network and the store stand-ins with their overlays; none: not installed.
    std::optional<bh::AdSettings> ads;
    std::optional<bh::StoreSettings> store;
    /// The pause veil (Esc in the input pauses); it lies above the ads' and the store's overlays.
    bool pause_veil = true;
    /// Draws the frames; none: nothing is drawn.
    std::shared_ptr<bh::Renderer> renderer;
    /// Which frames the renderer draws; empty: every frame.
    std::function<bool(uint64_t frame)> draw_frame;
    bool ui = true;
    /// Registers the game's screens.
    bool screens = true;
};

/// Builds a world from `options`: chance seeded, services installed, and every backend in its
/// frame phase (input, then the ad overlay, then the store's, then the pause veil, then the UI;
/// physics in the fixed step; the renderer last). No scene is loaded yet.
std::unique_ptr<bh::World> make_world(WorldOptions options);

}  // namespace app
