#include "game/combat/Monster.h"

#include <any>

#include "game/combat/Battlefield.h"
#include "game/common/Names.h"
#include "game/data/Gamemathmanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

const char* to_string(AttackType t) {
    switch (t) {
        case AttackType::butt:
            return "butt";
        case AttackType::sworddown:
            return "sworddown";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

const char* to_string(MovingType t) {
    switch (t) {
        case MovingType::walk:
            return "walk";
        case MovingType::wing:
            return "wing";
        case MovingType::onewing:
            return "onewing";
        case MovingType::humanwalk:
            return "humanwalk";
        case MovingType::yetiwalk:
            return "yetiwalk";
    }
    return "";
}

void Monster::awake() {
    _trans = &game_object();
    receive(game_common::message::TakeDamage, [this](const std::any& arg) {
        // Arrows send a double; a float or whole number from elsewhere is taken as well.
        if (const auto* d = std::any_cast<double>(&arg))
            TakeDamage(*d);
        else if (const auto* f = std::any_cast<float>(&arg))
            TakeDamage(*f);
        else if (const auto* i = std::any_cast<int>(&arg))
            TakeDamage(*i);
    });
}

void Monster::register_(int32_t hp) {
    totalhp = hp;
    currentHP = hp;
}

void Monster::set_Hp(double hp) {
    currentHP = hp;
    // Before its full HP is known (register_ sets it) the bar shows full or empty, not a division by 0.
    const double share = totalhp > 0 ? hp / totalhp : (hp > 0 ? 1.0 : 0.0);
    if (HPbar_Img) HPbar_Img->set_fill_amount(static_cast<float>(share));
}

void Monster::TakeDamage(double damage) {
    if (currentHP <= 0) return;  // a dead monster ignores damage
    // HP is not clamped: 3 HP minus 5 damage leaves -2, which is why death is tested as <= 0.
    set_Hp(currentHP - damage);
    bh::trace(world(), "damage", {{"id", traceId}, {"amount", damage}, {"hp", currentHP}});

    const bool battle = battlefield::live();
    if (battle) {
        // The text's push is eye candy: it draws from the effects stream, never the gameplay one.
        bh::RandomSource& chance = world().effects_random();
        const battlefield::Range push = battlefield::damage_xforce();
        const int fx = chance.range_int(push.min, push.max);
        const int fy = chance.range_int(100, 300);
        bh::Vec2 at = bodycoll ? bodycoll->transform().position().xy() : transform().position().xy();
        battlefield::display_text("-" + Gamemathmanager::Numberto_alphanumber(damage), 70, at,
                                  {static_cast<float>(fx), static_cast<float>(fy)});
    }

    if (currentHP <= 0) {
        if (battle) battlefield::FlyAway(rigid.get(), false);
        if (footcoll) world().destroy(*footcoll);
        if (!onDead.evevent.empty()) onDead.go_event();
    }
    // On the killing hit this comes after onDead, so its listeners find the death handlers already
    // run.
    if (!onDamaged.evevent.empty()) onDamaged.go_event();
}
