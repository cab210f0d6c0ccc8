/*
 * Turns a drag into a straight shot. Each frame the gesture's phase decides the step: the press
 * places marker and line, holding refreshes direct_Vec and turns the bow, and the release hands
 * that vector to SHOT. A cancelled drag or a disabled component only hides the aim.
 */
#include "game/sidemodes/duel/bow_character.h"

#include "game/common/Sounds.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"

void bow_character::update() {
    const bh::Input* input = world().service<bh::Input>();
    if (!input) return;
    switch (drag_.read(*input)) {
        case bh::DragPhase::Press:
            Firstpos = drag_.press_point();
            if (blackcircle) blackcircle->transform().set_position(bh::Vec3(Firstpos));
            show_aim(true);
            if (linerenderer) {
                linerenderer->set_position(0, bh::Vec3(Firstpos));
                linerenderer->set_position(1, bh::Vec3(Firstpos));
            }
            // Let go within the same frame: a tap, shot as a release on the next frame would be.
            if (!input->pointer_up() || input->pointer_held()) break;
            // Only a pointer that went up and is no longer held gets here; if it is down again in
            // the same frame, the drag goes on.
            [[fallthrough]];
        case bh::DragPhase::Release:
            SHOT(direct_Vec);
            show_aim(false);
            break;
        case bh::DragPhase::Held:
            // The pull points away from the finger: a press at (3, 1) with the finger at (1, 1)
            // gives (2, 0), an aim to the right.
            direct_Vec = drag_.pull();
            if (bowTrans) bowTrans->transform().set_euler_angles({0, 0, bh::angle_degrees(direct_Vec)});
            if (linerenderer) linerenderer->set_position(1, bh::Vec3(drag_.finger()));
            break;
        case bh::DragPhase::Cancel:
            show_aim(false);
            break;
        case bh::DragPhase::None:
            break;
    }
}

void bow_character::on_disable() {
    show_aim(false);
}

void bow_character::show_aim(bool on) {
    if (blackcircle) blackcircle->set_active(on);
    if (linerenderer) linerenderer->game_object().set_active(on);
}

// Only the direction of the vector counts, not its length: with vecocity_mag 10, a pull of (3, 4)
// normalizes to (0.6, 0.8) and flies at (6, 8), as would (6, 8).
void bow_character::SHOT(bh::Vec2 directvector) {
    if (!arrowPrefab) return;
    bh::GameObject& arrow = world().instantiate(arrowPrefab);
    if (bowImgObj) arrow.transform().set_position(bowImgObj->transform().position());
    const float angle = bh::angle_degrees(directvector);
    arrow.transform().set_euler_angles({0, 0, angle});
    // A zero vector stays zero: an arrow shot before any aim just hangs there.
    const bh::Vec2 velocity = directvector.normalized() * vecocity_mag;
    if (auto* body = arrow.get_component<bh::Rigidbody2D>()) {
        body->set_velocity(velocity);
        body->set_gravity_scale(0);
    }
    bh::trace(world(), "duel_shot", {{"vx", velocity.x}, {"vy", velocity.y}, {"angle", angle}});
    game_common::play_effect(shotSound);
}
