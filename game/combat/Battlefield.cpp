/*
 * Forwards the combat classes' calls to whichever Battle is currently provided. Each function
 * looks the battle up and passes its arguments on; with none provided, actions do nothing and
 * queries return null, zero or false. Combat code can therefore call these without checking live()
 * first.
 */
#include "game/combat/Battlefield.h"

#include "game/common/Provider.h"

namespace battlefield {

namespace {

// Looked up anew on every call and not cached, so no pointer to a former battle is kept here.
Battle* battle() {
    return game_common::Provider<Battle>::get();
}

}  // namespace

bool live() {
    return battle() != nullptr;
}

double current_damage() {
    return battle() ? battle()->current_damage() : 0.0;
}

const bh::Template* arrow_template(int32_t bowNum) {
    return battle() ? battle()->arrow_template(bowNum) : nullptr;
}

// Null here means there is no battle to ask or it gave no template pointer; callers must still
// test the template itself, which may be unset.
const bh::Template* blast_template(Blast kind) {
    return battle() ? battle()->blast_template(kind) : nullptr;
}

void kill_effect(bh::Vec2 at) {
    if (battle()) battle()->kill_effect(at);
}

const bh::Template* coin_template() {
    return battle() ? battle()->coin_template() : nullptr;
}

const std::vector<float>* coin_forces() {
    return battle() ? battle()->coin_forces() : nullptr;
}

bh::GameObject* archer() {
    return battle() ? battle()->archer() : nullptr;
}

bool fighting_with(const bh::GameObject* archer) {
    return battle() && battle()->fighting_with(archer);
}

Column_Script* column() {
    return battle() ? battle()->column() : nullptr;
}

void display_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) {
    if (battle()) battle()->show_text(std::move(text), textsize, position, force);
}

Range damage_xforce() {
    return battle() ? battle()->damage_xforce() : Range{};
}

void FlyAway(bh::Rigidbody2D* rigid, bool isToLeft) {
    if (battle()) battle()->fly_away(rigid, isToLeft);
}

void add_exp(double exp) {
    if (battle()) battle()->add_exp(exp);
}

void monster_dead(Monster_Controller& monster) {
    if (battle()) battle()->monster_dead(monster);
}

// The combat side's name for the defeat; the battle receives it as column_fallen.
void to_GAMEOVER() {
    if (battle()) battle()->column_fallen();
}

}  // namespace battlefield
