#include "app/PlatformOverlay.h"

#include <memory>
#include <utility>

#include "content/Art.h"
#include "content/Palette.h"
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
                         bool primary) {
    // The game's own button, as every button of its screens: the orange face, the label in cream
    // over a dark outline; the other choice is the same face a shade quieter.
    static const bh::SpriteRef face = content::ui_sprite("button");
    const bh::Rect b = to_rect(rect);
    ctx.sprite(face.get(), b, 0, {}, primary ? bh::Color(1, 1, 1) : bh::Color(0.78f, 0.74f, 0.7f));
    const bh::Rect words{b.x, b.y, b.w, b.h * 0.88f};
    for (auto [dx, dy] : {std::pair{-2.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, -2.0f}, {0.0f, 2.0f}})
        ctx.text(label, 34, content::colour::outline, {words.x + dx, words.y + dy, words.w, words.h},
                 bh::TextAnchor::MiddleCenter);
    ctx.text(label, 34, content::colour::cream, words, bh::TextAnchor::MiddleCenter);
}

void draw_overlay_panel(bh::DrawContext& ctx, bh::Rect rect) {
    static const bh::SpriteRef parchment = content::ui_sprite("result_panel");
    ctx.sprite(parchment.get(), rect, 0, {}, bh::Color(1, 1, 1));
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
