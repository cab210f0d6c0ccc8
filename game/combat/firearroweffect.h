#pragma once
#include <vector>

#include "game/combat/Monster.h"
#include "game/combat/arrowScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"

/// The fire arrow's flame: on a child of the arrow with its own trigger collider, it burns every
/// monster listed in its area each damageinterval while the arrow flies, and stops for good at the
/// arrow's first hit.
class firearroweffect : public bh::Component {
  public:
    /// The arrow whose hit flags end the burning (authored).
    bh::Ref<::arrowScript> arrowscript;
    /// Seconds of fixed step time between burns (authored); counted one step per frame.
    float damageinterval = 0.2f;
    /// Factor on the current damage (authored).
    float damage_percent = 0.2f;
    /// The monsters in the area, one entry per collider contact.
    std::vector<bh::Ref<Monster>> monsterlist;

    /// Starts givefiredamage.
    void on_enable() override;
    void on_trigger_enter(bh::Collider& other) override;
    void on_trigger_exit(bh::Collider& other) override;

    /// The burning, one check a frame.
    bh::Routine givefiredamage();
};
