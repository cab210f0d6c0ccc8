#pragma once
#include "platform/physics/Collider.h"

namespace bh {

/// A circle collider; the radius is scaled by the larger of the object's x and y scales.
class CircleCollider2D : public Collider {
  public:
    explicit CircleCollider2D(float radius = 0.5f) : Collider({ColliderShape::Kind::Circle, {}, radius}) {}
    float radius() const { return shape().radius; }
    void set_radius(float radius) { set_shape({ColliderShape::Kind::Circle, {}, radius}); }
};

}  // namespace bh
