#pragma once
#include "platform/core/Math.h"

namespace bh {

class Collider;
class GameObject;
class Rigidbody2D;

/// A solid contact as its receiver sees it; valid only during the callback.
struct Collision {
    /// The other object's collider.
    Collider* collider = nullptr;
    /// The receiver's own collider.
    Collider* own_collider = nullptr;
    /// Where the two first touched, in world units.
    Vec2 point{};
    /// Unit normal pointing from the receiver toward the other collider.
    Vec2 normal{};
    /// The other's velocity minus the receiver's at the moment of contact.
    Vec2 relative_velocity{};

    GameObject& game_object() const;
    /// The other collider's body, or null for a collider without one.
    Rigidbody2D* rigidbody() const;
};

}  // namespace bh
