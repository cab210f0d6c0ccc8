#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace bh {

/// A straight line of two points, drawn over the sprites.
class LineRenderer final : public Component, public Tinted {
  public:
    /// Points in world units; relative to the object's transform when `use_world_space` is false.
    std::array<Vec3, 2> points{};
    /// Width in world units.
    float width = 0.1f;
    bool use_world_space = true;

    int position_count() const { return 2; }
    /// Index 0 or 1; other indices are ignored.
    void set_position(int index, Vec3 p) {
        if (index == 0 || index == 1) points[static_cast<size_t>(index)] = p;
    }
    Vec3 get_position(int index) const { return points[index == 1 ? 1 : 0]; }
};

}  // namespace bh
