#include "app/PauseVeil.h"

#include "content/Palette.h"
#include "platform/core/World.h"
#include "platform/render/DrawContext.h"
#include "platform/text/Translate.h"

namespace app {

namespace {

void draw_veil(bh::DrawContext& ctx) {
    // Dark enough that nothing under it (an ad's words, a panel) reads through, and the veil's own
    // words on the game's parchment.
    ctx.sprite(nullptr, {0, 0, 1280, 720}, 0, {0, 0}, {0, 0, 0, 0.82f});
    draw_overlay_panel(ctx, {250, 200, 780, 340});
    ctx.text(bh::tr("Paused"), 72, content::colour::dark_red, {0, 230, 1280, 100},
             bh::TextAnchor::MiddleCenter);
    ctx.text(bh::tr("Resume or Esc plays on; Quit saves and ends the game"), 28, content::colour::outline,
             {280, 340, 720, 50}, bh::TextAnchor::MiddleCenter);
    draw_overlay_button(ctx, PauseVeil::kResumeButton, bh::tr("Resume"), true);
    draw_overlay_button(ctx, PauseVeil::kQuitButton, bh::tr("Quit"), false);
}

}  // namespace

bh::HostEvents PauseVeil::events(bh::HostEvents ev) {
    if (ask_ == Ask::Pause) ev.focus_lost = true;
    if (ask_ == Ask::Resume) ev.focus_gained = true;
    ask_ = Ask::Nothing;
    return ev;
}

void PauseVeil::paused_changed(bool paused) {
    paused_ = paused;
    if (paused) {
        scale_before_ = world_.time().time_scale();
        world_.time().set_time_scale(0);
    } else {
        world_.time().set_time_scale(scale_before_);
    }
}

bool PauseVeil::click(float x, float y) {
    if (!paused_) return false;
    if (kResumeButton.contains(x, y)) ask_ = Ask::Resume;
    if (kQuitButton.contains(x, y)) world_.request_quit();
    return true;  // a press anywhere on the veil is the veil's
}

PlatformOverlay PauseVeil::overlay() {
    PlatformOverlay overlay;
    overlay.click = [this](float x, float y) { return click(x, y); };
    overlay.draw = [this](bh::DrawContext& ctx) {
        if (paused_) draw_veil(ctx);
    };
    return overlay;
}

}  // namespace app
