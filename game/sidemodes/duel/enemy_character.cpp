/*
 * Runs the enemy's countdown and his reactions to hits. The hit methods set a flag at once, which
 * timedecrease sees on its next frame and the duel's manager polls for the win; the shake runs as
 * a routine of its own beside them.
 */
#include "game/sidemodes/duel/enemy_character.h"

#include "game/common/CameraShake.h"
#include "game/common/Sounds.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void enemy_character::on_enable() {
    timeleft = Maxtime;
    start_routine(timedecrease());
    trans = &game_object();
}

bh::Routine enemy_character::timedecrease() {
    while (timeleft > 0) {
        co_await bh::next_frame();
        // Tested before the frame's time is taken off, so a hit seen here keeps timeleft above 0
        // and onTimeUp is not called.
        if (is_headshot || is_bodyshot) {
            if (timeleft_obj) timeleft_obj->set_active(false);
            break;
        }
        timeleft -= world().time().delta_time();
        if (timeleft_img) timeleft_img->set_fill_amount(Maxtime > 0 ? timeleft / Maxtime : 0);
    }
    bh::trace(world(), "enemy_time", {{"left", timeleft}});
    if (timeleft <= 0 && onTimeUp) onTimeUp();
}

void enemy_character::onHeadShotted() {
    is_headshot = true;
    flyaway.push(world().random(), rigid, false);
    CameraShake();
    if (footcoll) world().destroy(*footcoll);
    if (flyawayEffect) {
        const bh::Vec3 at = transform().position();
        world().instantiate(flyawayEffect, {at.x, at.y, 0}, 0);
    }
    game_common::play_effect(flyawaySound);
}

void enemy_character::onBodyShotted() {
    is_bodyshot = true;
    start_routine(shivering());
}

bh::Routine enemy_character::shivering() {
    float time = shivering_time;
    const bh::Vec3 rest = transform().position();
    bool left = false;
    int steps = 0;
    while (time > 0) {
        co_await bh::next_frame();
        time -= world().time().delta_time();
        left = !left;
        const float d = world().random().range_float(shivering_min_dis, shivering_max_dis);
        const bh::Vec3 now = transform().position();
        // Offsets count from the rest point, so they never add up: at rest x 5 with d 0.1, the
        // steps go to 4.9, then 5.1. Height stays whatever it is now until the final reset.
        transform().set_position({left ? rest.x - d : rest.x + d, now.y, now.z});
        ++steps;
    }
    transform().set_position({rest.x, rest.y, 0});
    bh::trace(world(), "shake", {{"steps", steps}, {"x", rest.x}, {"y", rest.y}});
}
