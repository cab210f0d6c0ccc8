#pragma once
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {
class RandomSource;
}

/// The push that throws a beaten body off the field, with its authored ranges: a killed monster
/// in the battle and a head-shot enemy in the duel fly the same way.
struct FlyAway {
    /// Range of the horizontal force; only its size counts, the side is chosen by the caller.
    float x_force_min = 0, x_force_max = 0;
    /// Range of the vertical force.
    float y_force_min = 0, y_force_max = 0;
    /// Range of the spin, degrees per second.
    float angularvel_min = 0, angularvel_max = 0;

    /// Draws the horizontal force, the vertical force and the spin from `chance`, in that order
    /// (always all three, so the stream stays in step even without a body), then adds the force
    /// to `rigid` (to the left when isToLeft, else to the right) and sets its spin.
    void push(bh::RandomSource& chance, bh::Ref<bh::Rigidbody2D> rigid, bool isToLeft) const;
};
