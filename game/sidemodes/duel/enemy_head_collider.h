#pragma once
#include <functional>
#include <string>

#include "game/sidemodes/duel/bow_character.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

/// The enemy's head zone (a trigger collider on the same object): an arrow that touches it is
/// removed at once and onHeadShot runs.
class enemy_head_collider : public bh::Component {
  public:
    /// Runs on every arrow taken; the duel wires it to the enemy's head-shot reaction.
    std::function<void()> onHeadShot;
    /// The player's archer; nothing here uses it.
    bh::Ref<bow_character> bowcharacter;
    /// Shown where the arrow struck, and the sound of the hit (authored; either may be empty).
    bh::Template hitEffect;
    std::string hitSound;

    void on_trigger_enter(bh::Collider& other) override;
};
