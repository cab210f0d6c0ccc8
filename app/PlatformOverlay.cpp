#include "app/PlatformOverlay.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"

namespace app {

namespace {

/// The frame wiring of one overlay: owned by the phase work it installs.
struct OverlayFrame {
    bh::World* world;
    PlatformOverlay overlay;
    bool headless;
    bool draw_added = false;

    void add_draw_once() {
        if (draw_added || !overlay.draw) return;
        bh::Renderer* r = world->service<bh::Renderer>();
        if (!r) return;
        draw_added = true;
        r->add_overlay([draw = overlay.draw](bh::World&, bh::DrawContext& ctx) { draw(ctx); });
    }

    /// A press this frame goes to the overlay first; if it took it, the input forgets it.
    void route_press() {
        bh::Input* in = world->service<bh::Input>();
        if (!in || !in->pointer_down()) return;
        bh::Vec2 p = in->pointer_position();
        if (!overlay.click(p.x, p.y)) return;
        // Let go of the pointer where it is, then start the frame's input again: no press, no
        // release and nothing held reaches the UI or the game. The source has nothing more for
        // this frame, so nothing is polled, applied or recorded twice.
        bh::InputEvent up;
        up.kind = bh::InputEvent::Kind::Up;
        up.position = p;
        in->apply(up);
        in->begin_frame(world->time().frame_count());
    }
};

void draw_pause(bh::DrawContext& ctx) {
    ctx.sprite(nullptr, {0, 0, 1280, 720}, 0, {0, 0}, {0, 0, 0, 0.6f});
    ctx.text("Paused", 72, {1, 1, 1}, {0, 260, 1280, 100}, bh::TextAnchor::MiddleCenter);
    ctx.text("Press Esc or come back to the window to play on", 28, {0.9f, 0.9f, 0.9f}, {0, 370, 1280, 50},
             bh::TextAnchor::MiddleCenter);
}

}  // namespace

PlatformOverlay pause_overlay(std::function<bool()> paused) {
    PlatformOverlay overlay;
    overlay.click = [paused](float, float) { return paused(); };
    overlay.draw = [paused](bh::DrawContext& ctx) {
        if (paused()) draw_pause(ctx);
    };
    return overlay;
}

void install_platform_overlay(bh::World& world, PlatformOverlay overlay, bool headless) {
    auto frame = std::make_shared<OverlayFrame>(OverlayFrame{&world, std::move(overlay), headless});
    if (headless && frame->overlay.settle)
        world.phases().add(bh::FramePhase::Settle, "overlay settle", [frame] { frame->overlay.settle(); });
    world.phases().add(bh::FramePhase::Overlays, "overlay", [frame] {
        if (frame->overlay.click) frame->route_press();
        if (frame->overlay.tick) frame->overlay.tick(frame->world->time().unscaled_delta_time());
        frame->add_draw_once();
    });
}

}  // namespace app
