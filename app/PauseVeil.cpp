/*
 * Keeps no pause flag of its own: drawing, presses and Esc all go by the world's paused state.
 * install_pause_veil makes the veil a world service and hands its closures to the frame wiring,
 * which offers a press to click before it runs tick.
 */
#include "app/PauseVeil.h"

#include <memory>

#include "content/Palette.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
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

void PauseVeil::toggle() {
    world_.set_paused(!world_.paused());
}

bool PauseVeil::paused() const {
    return world_.paused();
}

bool PauseVeil::click(float x, float y) {
    if (!paused()) return false;
    // Both tests run on every press, but one press cannot match both: Resume spans x 420 to 620
    // and Quit starts at 660. Quit leaves the world paused.
    if (kResumeButton.contains(x, y)) world_.set_paused(false);
    if (kQuitButton.contains(x, y)) world_.request_quit();
    return true;  // a press anywhere on the veil is the veil's
}

PlatformOverlay PauseVeil::overlay() {
    PlatformOverlay overlay;
    overlay.click = [this](float x, float y) { return click(x, y); };
    overlay.tick = [this](float) {
        const bh::Input* input = world_.service<bh::Input>();
        if (input && input->key_down("escape")) toggle();
    };
    overlay.draw = [this](bh::DrawContext& ctx) {
        if (paused()) draw_veil(ctx);
    };
    return overlay;
}

PauseVeil& install_pause_veil(bh::World& world) {
    // The overlay's closures capture the veil's address, so they must come from the object
    // registered with the world, not from a temporary one.
    PauseVeil& veil = world.set_service(std::make_shared<PauseVeil>(world));
    install_platform_overlay(world, veil.overlay(), false);
    return veil;
}

}  // namespace app
