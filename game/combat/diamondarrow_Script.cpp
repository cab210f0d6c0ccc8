/*
 * Steers the piercing arrow and deals its damage, which shrinks with each monster hit. Contacts
 * with other tags are ignored, and touching the ground ends its effect for good.
 */
#include "game/combat/diamondarrow_Script.h"

#include "game/combat/Battlefield.h"
#include "game/combat/CombatCommon.h"
#include "game/common/Names.h"
#include "platform/core/World.h"

void diamondarrow_Script::update() {
    if (!rigid) return;
    combat_detail::point_along_flight(*rigid, _trans ? _trans->transform() : transform());
}

void diamondarrow_Script::on_trigger_enter(bh::Collider& other) {
    if (is_ground_after) return;  // inert after the ground
    bh::GameObject& hit = other.game_object();
    const bool enemy = hit.compare_tag(game_common::tag::Enemy);
    if (!enemy && !hit.compare_tag(game_common::tag::Ground)) return;

    if (enemy) {
        const int32_t n = damageCount;
        const double base = battlefield::current_damage();
        // With base 100 and multiplier 1, successive hits deal 100, then 100 / 1.65 = 60.6, then
        // 100 / 2.3 = 43.5. The count goes by contacts, so a second "Enemy" collider on one
        // monster also lowers the next hit.
        const double damage = base * damageMultiplier / (n * 0.65 + 1.0);
        damageCount = n + 1;
        hit.send_message(game_common::message::TakeDamage, damage);
    } else {
        is_ground_after = true;
    }
    if (!firstReached_Event.evevent.empty()) firstReached_Event.go_event();
}
