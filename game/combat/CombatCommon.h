#pragma once
// Small helpers shared by the combat classes' .cpp files (not part of any class's interface).
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace combat_detail {

/// Degrees of atan2(y, x) with the single-precision factor 57.29578; (0, 0) gives 0.
inline float angle_deg(bh::Vec2 v) {
    return bh::angle_degrees(v);
}

/// Points an arrow along its flight. Once its body carries the arrow, the body keeps itself
/// turned from then on, by angular velocity within each physics step: the physics then sees a
/// turn rather than a jump every frame, and the arrow points exactly as if turned here.
inline void point_along_flight(bh::Rigidbody2D& body, bh::Transform& own) {
    if (body.faces_velocity()) return;
    own.set_euler_angles({0, 0, angle_deg(body.velocity())});
    if (&body.transform() == &own) body.set_faces_velocity(true);
}

/// Entry i of a per-bow list, or null outside it (a missing entry is an authoring fault).
template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return (i >= 0 && static_cast<size_t>(i) < list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace combat_detail
