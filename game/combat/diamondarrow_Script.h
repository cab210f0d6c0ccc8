#pragma once
#include <cstdint>

#include "game/data/eventclass.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

/// The piercing arrow: passes through monsters, hitting the n-th one (from 0) with
/// current damage × damageMultiplier / (n × 0.65 + 1), until it touches the ground; after that it
/// ignores every contact. It keeps its collider and body and plays no hit sound.
class diamondarrow_Script : public bh::Component {
  public:
    /// The arrow's trigger collider (authored).
    bh::Ref<bh::Collider> coll;
    /// The arrow's body (authored).
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The arrow's own transform (authored; a transform reference: its object).
    bh::Ref<bh::GameObject> _trans;
    /// Factor on the player's damage (authored).
    double damageMultiplier = 1.0;
    /// Monster hits so far.
    int32_t damageCount = 0;
    /// Raised on every monster hit and at the ground.
    eventclass firstReached_Event;
    /// True once the arrow has touched the ground.
    bool is_ground_after = false;

    /// Flight orientation.
    void update() override;
    /// The hit.
    void on_trigger_enter(bh::Collider& other) override;
};
