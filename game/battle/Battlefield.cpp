// The combat classes' view of the battle, declared in game/combat, served by the live GameManager.
#include "game/combat/Battlefield.h"

#include "game/battle/GameManager.h"
#include "game/combat/CombatCommon.h"
#include "platform/core/World.h"

namespace battlefield {

namespace {

// Looked up anew on every call, so the functions below answer with null, zero, false or a default
// Range, or do nothing, while no GameManager is registered.
GameManager* gm() {
    return GameManager::instance.get();
}

}  // namespace

bool live() {
    return gm() != nullptr;
}

double current_damage() {
    return gm() ? gm()->get_currentdamage() : 0.0;
}

const bh::Template* arrow_template(int32_t bowNum) {
    return gm() ? combat_detail::entry(gm()->Arrow_PREFAB_LIST, bowNum) : nullptr;
}

// The address is that of the manager's own field: it can be non-null while the template in it is
// unset, and it must not be kept beyond the manager's life.
const bh::Template* blast_template(Blast kind) {
    if (!gm()) return nullptr;
    return kind == Blast::bomb ? &gm()->BombObj : &gm()->ThunderObj;
}

void kill_effect(bh::Vec2 at) {
    if (!gm() || !gm()->DeadEffectObj) return;
    gm()->world().instantiate(gm()->DeadEffectObj).transform().set_position(bh::Vec3(at));
}

const bh::Template* coin_template() {
    return gm() ? &gm()->RealCoinPrefab : nullptr;
}

const std::vector<float>* coin_forces() {
    return gm() ? &gm()->coinforcelist : nullptr;
}

bh::GameObject* archer() {
    return gm() ? gm()->currentMyCharacter.get() : nullptr;
}

// Addresses are compared, so an archer that a newer one has replaced gets false even during a
// battle.
bool fighting_with(const bh::GameObject* archer) {
    return gm() && gm()->Scenestate == SCENE_STATE::INGAME && archer &&
           archer == gm()->currentMyCharacter.get();
}

Column_Script* column() {
    return gm() ? gm()->columnScript.get() : nullptr;
}

void display_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) {
    if (gm()) gm()->display_text(std::move(text), textsize, position, force);
}

Range damage_xforce() {
    return gm() ? Range{gm()->damage_xforce_min, gm()->damage_xforce_max} : Range{};
}

void FlyAway(bh::Rigidbody2D* rigid, bool isToLeft) {
    if (gm()) gm()->FlyAway(rigid, isToLeft);
}

// wave_routine() sets the sum back to 0 at the start of a battle.
void add_exp(double exp) {
    if (gm()) gm()->totalExp += exp;
}

// The kill is counted before the monster is removed, since despawning alone counts nothing.
// Callers should treat the monster as gone afterwards.
void monster_dead(Monster_Controller& monster) {
    if (!gm()) return;
    gm()->deadenemyCount += 1;
    gm()->DespawnEnemy(&monster);
}

void to_GAMEOVER() {
    if (gm()) gm()->to_GAMEOVER();
}

}  // namespace battlefield
