/*
 * Counts aliveTime down by frame time; the object goes once it drops below zero.
 */
#include "game/sidemodes/basketball/TraceScript.h"

#include "platform/core/World.h"

void TraceScript::update() {
    if (isdestroying) return;
    aliveTime -= world().time().delta_time();
    if (aliveTime < 0) {
        world().destroy(game_object());
        isdestroying = true;
    }
}
