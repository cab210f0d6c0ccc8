#pragma once
#include <CLI/CLI.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/core/ScreenRect.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"

namespace app {

/// A platform overlay (the ad network's, the store's) as one frame sees it.
struct PlatformOverlay {
    /// Headless only: waits until the service's worker has answered what the last frame asked, so
    /// its answers reach the game on the same frame in every run of the same seed.
    std::function<void()> settle;
    /// A press in reference pixels; true when the overlay took it.
    std::function<bool(float x, float y)> click;
    /// Once a frame, with the unscaled frame time.
    std::function<void(float seconds)> tick;
    /// Draws over everything, the UI included.
    std::function<void(bh::DrawContext&)> draw;
};

/// An overlay's rectangle as the renderer takes it.
inline bh::Rect to_rect(const bh::ScreenRect& r) {
    return {r.x, r.y, r.w, r.h};
}

/// Wires `overlay` into the frame: headless, it settles in the settle phase; in the overlay phase
/// (after the input, before the UI) it offers a pointer press to `click` (a press it takes is taken
/// back from the input, so neither the UI nor the game sees it), then ticks; `draw` is added to the
/// renderer's overlays on the first frame that has a renderer, so it lies above the UI. Overlays
/// installed later sit above earlier ones and see a press only when the earlier ones left it.
void install_platform_overlay(bh::World& world, PlatformOverlay overlay, bool headless);

/// A button of an overlay in the game's own art, the label in the middle; `primary` for the choice
/// that goes on, the other drawn quieter.
void draw_overlay_button(bh::DrawContext& ctx, const bh::ScreenRect& rect, const std::string& label,
                         bool primary);
/// The game's parchment panel over `rect`.
void draw_overlay_panel(bh::DrawContext& ctx, bh::Rect rect);

/// Makes `service` (the ad network, the store) a world service and wires its overlay, the
/// `(service.*display)()` that takes clicks and ticks, into the frame; headless frames settle on
/// the service's worker. `draw` draws what the overlay shows.
template <class Service, class Display>
Service& install_service_overlay(bh::World& world, std::shared_ptr<Service> service,
                                 Display& (Service::*display)(),
                                 std::function<void(Service&, bh::DrawContext&)> draw, bool headless) {
    Service& ref = world.set_service(std::move(service));
    Service* s = &ref;
    PlatformOverlay overlay;
    overlay.settle = [s] { s->wait_idle(std::chrono::minutes(1)); };
    overlay.click = [s, display](float x, float y) { return (s->*display)().click(x, y); };
    overlay.tick = [s, display](float seconds) { (s->*display)().tick(seconds); };
    overlay.draw = [s, draw = std::move(draw)](bh::DrawContext& ctx) { draw(*s, ctx); };
    install_platform_overlay(world, std::move(overlay), headless);
    return ref;
}

/// Adds `--<name> WORD` whose word chooses a service's settings through `parse` (left as given when
/// the option is absent). A wrong word is a parse error whose one-line message names the word and
/// the choices, so the app exits 2 with "bowhold: --<name>: unknown choice ... (see --help)".
template <class Settings>
void add_mode_option(CLI::App& cli, const std::string& name, Settings& settings,
                     bh::Result<Settings> (*parse)(std::string_view), const std::string& choices,
                     const std::string& description) {
    cli.add_option_function<std::string>(
           "--" + name,
           [&settings, parse](const std::string& word) {
               if (auto s = parse(word)) settings = *s;
           },
           description)
        ->type_name(choices)
        ->check(CLI::Validator(
            [parse, prefix = "--" + name + ": "](std::string& word) -> std::string {
                auto s = parse(word);
                if (s) return {};
                // CLI11 puts the option's name in front already.
                return s.error.rfind(prefix, 0) == 0 ? s.error.substr(prefix.size()) : s.error;
            },
            ""));  // the type name already lists the choices
}

}  // namespace app
