#pragma once
// Small helpers shared by the combat classes' .cpp files (not part of any class's interface).
#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace combat_detail {

/// Degrees of atan2(y, x) with the single-precision factor 57.29578; (0, 0) gives 0.
inline float angle_deg(bh::Vec2 v) {
    return bh::angle_degrees(v);
}

/// Entry i of a per-bow list, or null outside it (a missing entry is an authoring fault).
template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return (i >= 0 && static_cast<size_t>(i) < list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace combat_detail
