#pragma once
// The monster list that the arrow effects keep of their trigger area, and the hit they deal to it
// (shared by the bomb, thunder and fire effects' .cpp files; not part of any class's interface).
#include <vector>

#include "game/combat/Monster.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace combat_detail {

using MonsterList = std::vector<bh::Ref<Monster>>;

/// A contact of the area begins: an "Enemy" collider's Monster is appended, also when it is
/// already listed (each collider of a monster inside counts).
void list_enter(MonsterList& list, bh::Collider& other);

/// A contact of the area ends: the first entry of the touched monster goes, if that monster
/// still exists; other tags leave the list as it is.
void list_exit(MonsterList& list, bh::Collider& other);

/// TakeDamage with `damage` for every entry, by index up to the list's current length. Returns the
/// entries that took it: a dead monster ignores the damage and a removed one is none.
int hit_all(const MonsterList& list, double damage);

}  // namespace combat_detail
