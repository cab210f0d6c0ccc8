#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace bh {

namespace detail {
struct ColliderState;
}

class Rigidbody2D;

/// A collider's shape in its object's local units (scaled by the object's world scale).
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
};

/// A solid or trigger shape. It belongs to the body of its object, or else of the nearest parent
/// with a body; with none it is a static collider. It is in the simulation while active and enabled.
///
/// Contacts reach every active component of the collider's object: triggers get on_trigger_enter
/// and on_trigger_exit, solid colliders on_collision_enter. A collider that leaves the simulation
/// (disabled, destroyed, its object deactivated, its body gone) ends its trigger contacts with
/// on_trigger_exit to the other side and, if still active, its own.
class Collider : public Component {
  public:
    ~Collider() override;

    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    float friction() const { return friction_; }
    void set_friction(float f);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float b);
    const ColliderShape& shape() const { return shape_; }

    /// The body this collider is part of, or null (static, or not in the simulation).
    Rigidbody2D* attached_rigidbody() const;
    bool in_world() const;
    /// Order of creation; contacts are dispatched in this order.
    uint64_t serial() const { return serial_; }

    void on_enable() override;
    void on_disable() override;

  protected:
    explicit Collider(ColliderShape shape);
    /// The authored values, as Rigidbody2D's copies (for a pool, of colliders out of the simulation).
    Collider(const Collider& other);
    Collider& operator=(const Collider& other);
    void set_shape(ColliderShape shape);
    /// Taken again from a pool: its contacts come after those of every collider made before.
    void renew() override;

  private:
    friend struct PhysicsWorld::Impl;
    void changed();

    ColliderShape shape_;
    Vec2 offset_{};
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    uint64_t serial_;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace bh
