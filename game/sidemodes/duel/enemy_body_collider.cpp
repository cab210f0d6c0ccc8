/*
 * Forwards a touch to onBodyShot only when take_arrow accepts it as an arrow.
 */
#include "game/sidemodes/duel/enemy_body_collider.h"

#include "game/sidemodes/duel/DuelCommon.h"

void enemy_body_collider::on_trigger_enter(bh::Collider& other) {
    if (!duel_detail::take_arrow(*this, other, "body", hitEffect, hitSound)) return;
    if (onBodyShot) onBodyShot();
}
