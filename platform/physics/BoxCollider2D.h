#pragma once
#include "platform/physics/Collider.h"

namespace bh {

/// A box collider; size in the object's local units, centred on the offset.
class BoxCollider2D : public Collider {
  public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : Collider({ColliderShape::Kind::Box, size, 0}) {}
    Vec2 size() const { return shape().size; }
    void set_size(Vec2 size) { set_shape({ColliderShape::Kind::Box, size, 0}); }
};

}  // namespace bh
