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

}  // namespace

void draw_overlay_button(bh::DrawContext& ctx, const bh::ScreenRect& rect, const std::string& label,
                         bh::Color fill) {
    bh::Rect b = to_rect(rect);
    ctx.sprite(nullptr, b, 0, {}, bh::Color::rgb8(235, 235, 240));
    ctx.sprite(nullptr, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, 0, {}, fill);
    ctx.text(label, 34, bh::Color(1, 1, 1), b, bh::TextAnchor::MiddleCenter);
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
