/*
 * Turns an arrow's first impact into an area hit. Trigger callbacks keep monsterlist in step with
 * what is inside the collider, and the arrow's firstReached_Event runs reachedCallback, which
 * spawns the visual and damages the listed entries.
 */
#include "game/combat/BlastEffect.h"

#include "game/combat/Battlefield.h"
#include "game/combat/EffectArea.h"
#include "game/common/ContentFault.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void BlastEffect::on_enable() {
    if (arrowscript) arrowscript->firstReached_Event.add(this, &BlastEffect::reachedCallback);
}

void BlastEffect::on_disable() {
    if (arrowscript) arrowscript->firstReached_Event.remove(this, &BlastEffect::reachedCallback);
}

void BlastEffect::on_trigger_enter(bh::Collider& other) {
    combat_detail::list_enter(monsterlist, other);
}

void BlastEffect::on_trigger_exit(bh::Collider& other) {
    combat_detail::list_exit(monsterlist, other);
}

void BlastEffect::reachedCallback() {
    const bh::Template* visual = battlefield::blast_template(visual_);
    // A null pointer ends the blast silently, while an existing but unset template is reported as
    // a content fault; neither case deals damage.
    if (!visual) return;
    if (!*visual)
        return game_common::content_fault(
            world(), std::string("GameManager: no ") + kind_ + " template for the blast");
    const double p = damage_percent;
    // Damage is read at impact, not when the arrow was shot.
    const double d = battlefield::current_damage();
    bh::Vec3 at = transform().position();
    at.z = 0;
    world().instantiate(*visual, at, 0.0f);
    // With damage_percent 1.5 and damage 20, each entry is hit for 30, so a monster listed twice
    // is hit for 60.
    const int hits = combat_detail::hit_all(monsterlist, p * d);
    bh::trace(world(), "blast", {{"kind", kind_}, {"hits", hits}});
}
