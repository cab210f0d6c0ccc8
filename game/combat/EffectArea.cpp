#include "game/combat/EffectArea.h"

#include <algorithm>

#include "game/common/Names.h"
#include "platform/core/GameObject.h"

namespace combat_detail {

void list_enter(MonsterList& list, bh::Collider& other) {
    bh::GameObject& o = other.game_object();
    if (!o.compare_tag(game_common::tag::Enemy)) return;
    if (Monster* m = o.get_component<Monster>()) list.emplace_back(m);
}

void list_exit(MonsterList& list, bh::Collider& other) {
    bh::GameObject& o = other.game_object();
    if (!o.compare_tag(game_common::tag::Enemy)) return;
    Monster* m = o.get_component<Monster>();
    if (!m) return;
    auto it = std::find_if(list.begin(), list.end(), [m](const bh::Ref<Monster>& e) { return e.get() == m; });
    if (it != list.end()) list.erase(it);
}

int hit_all(const MonsterList& list, double damage) {
    int hits = 0;
    // By index against the current length, so a hit's listener that changes the list is safe.
    for (size_t i = 0; i < list.size(); ++i) {
        Monster* m = list[i].get();
        if (!m || m->currentHP <= 0) continue;  // removed, or dead and ignoring damage
        m->TakeDamage(damage);
        ++hits;
    }
    return hits;
}

}  // namespace combat_detail
