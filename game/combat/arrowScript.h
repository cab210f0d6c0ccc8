#pragma once
#include <cstdint>

#include "game/data/eventclass.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

/// The ordinary arrow: points along its flight, sticks in the first monster ("Enemy")
/// or the ground ("Ground") it touches, sends "TakeDamage" with the current damage to a monster,
/// plays its hit sound, shakes the camera for the thunder bow, and raises firstReached_Event once.
/// Put it on the arrow's root object, beside its trigger collider and body; area effects
/// go on child objects with their own trigger colliders and subscribe to firstReached_Event.
class arrowScript : public bh::Component {
  public:
    /// The arrow's trigger collider (authored); disabled when the arrow sticks.
    bh::Ref<bh::Collider> coll;
    /// The arrow's body (authored); destroyed when the arrow sticks, and then none.
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The arrow's own transform (authored; a transform reference: its object).
    bh::Ref<bh::GameObject> _trans;
    /// The arrow's kind, a BowType number (authored): picks the hit sound; 5 shakes the camera.
    int32_t arrowNum = 0;
    /// Raised once, when the arrow sticks; area effects subscribe to it.
    eventclass firstReached_Event;
    /// True once the arrow has hit a monster.
    bool is_damage_after = false;
    /// True once the arrow has hit the ground.
    bool is_ground_after = false;

    /// Flight orientation.
    void update() override;
    /// The hit.
    void on_trigger_enter(bh::Collider& other) override;
};
