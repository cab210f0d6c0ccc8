/*
 * Forwards a touch to onHeadShot only when take_arrow accepts it as an arrow.
 */
#include "game/sidemodes/duel/enemy_head_collider.h"

#include "game/sidemodes/duel/DuelCommon.h"

void enemy_head_collider::on_trigger_enter(bh::Collider& other) {
    if (!duel_detail::take_arrow(*this, other, "head", hitEffect, hitSound)) return;
    if (onHeadShot) onHeadShot();
}
