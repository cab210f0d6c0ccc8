#include "game/combat/Column_Script.h"

#include "game/combat/Battlefield.h"
#include "game/common/CameraShake.h"
#include "game/common/Sounds.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void Column_Script::register_(int32_t HP) {
    const int32_t before = CurrentHp;
    TotalHp = HP;
    CurrentHp = HP;
    if (hpbar) hpbar->set_fill_amount(1.0f);
    trace_hp_change(before);
}

void Column_Script::TakeDamage(int32_t damage) {
    const int32_t before = CurrentHp;
    CurrentHp = CurrentHp - damage;
    if (hpbar) hpbar->set_fill_amount(static_cast<float>(CurrentHp) / static_cast<float>(TotalHp));
    if (animator) animator->set_trigger("rock");
    // Felt as well as seen: a knock, and the view shaken a moment without moving the camera.
    game_common::play_effect("rock");
    CameraShakeDrawn(0.25f, 0.12f);
    trace_hp_change(before);
    if (CurrentHp <= 0) battlefield::to_GAMEOVER();
}

void Column_Script::update() {
    // The HP at the first look is where the column starts, not a change.
    if (!traced_) {
        traced_ = true;
        traced_hp_ = CurrentHp;
        return;
    }
    trace_hp_change(traced_hp_);
}

void Column_Script::trace_hp_change(int32_t before) {
    const int32_t last = traced_ ? traced_hp_ : before;
    if (CurrentHp != last) bh::trace(world(), "column", {{"hp", CurrentHp}});
    traced_ = true;
    traced_hp_ = CurrentHp;
}
