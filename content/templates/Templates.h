#pragma once
#include <string>

#include "platform/core/Template.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

/// A child object of `parent` at a local position.
bh::GameObject& child(bh::GameObject& parent, const std::string& name, bh::Vec3 local = {});
/// A sprite renderer on `o`, drawn in a sorting layer at an order within it.
bh::SpriteRenderer& add_sprite(bh::GameObject& o, bh::SpriteRef s, int layer, int order = 0);

/// Monster numbers of the enemy templates (the design tables' monsterNum).
enum class MonsterKind : int { walk = 0, wing = 1, onewing = 2, humanwalk = 3, yetiwalk = 4 };
inline constexpr int kMonsterKinds = 5;
/// The enemy templates: the five kinds, then the same five in the colours of the later stages
/// (monsterNum 5 to 9), which fight exactly as their kind does.
inline constexpr int kMonsterTemplates = 2 * kMonsterKinds;
inline constexpr int kBowCount = 6;

/// The archer: body, the bow that turns toward the aim with its nocked arrow, the drawing hand, the
/// aim guide, the charge gauge, and a body so that it can hop. Tag "Player"; feet at its origin.
bh::Template archer_template();
/// The arrow of a bow: bows 0, 1, 3, 4 and 5 shoot ordinary arrows (arrowNum = the bow), bow 2 the
/// piercing one; the fire (3), bomb (4) and thunder (5) arrows carry their area effect on a child.
/// On layer 10; an arrow that is never stuck in a monster removes itself.
bh::Template arrow_template(int bowNum);
/// One monster kind, tag "Enemy", with its fighting values, HP bar, body trigger and foot collider.
bh::Template monster_template(MonsterKind kind);
/// Enemy template `number` (0 to kMonsterTemplates - 1): kind `number % kMonsterKinds`, recoloured
/// from kMonsterKinds on.
bh::Template monster_template(int number);
/// The coin a killed monster may drop.
bh::Template coin_template();
/// The floating text (shot call, damage numbers): a body to push and a text as child 0.
bh::Template floating_text_template();
/// The alarm text over the screen; child 0 carries the text.
bh::Template alarm_text_template();
/// The burst shown on the result panel when STR levels up.
bh::Template levelup_effect_template();

}  // namespace content
