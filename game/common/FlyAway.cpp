/*
 * Throws a body with a randomly drawn force and spin.
 */
#include "game/common/FlyAway.h"

#include <cmath>

#include "platform/core/Random.h"

void FlyAway::push(bh::RandomSource& chance, bh::Ref<bh::Rigidbody2D> rigid, bool isToLeft) const {
    // A draw of -3 becomes 3, so the sign chosen below from isToLeft alone decides the side.
    const float x = std::fabs(chance.range_float(x_force_min, x_force_max));
    const float y = chance.range_float(y_force_min, y_force_max);
    const float spin = chance.range_float(angularvel_min, angularvel_max);
    if (!rigid) return;
    rigid->add_force({isToLeft ? -x : x, y});
    rigid->set_fixed_rotation(false);  // a living walker stays upright; the dead one may tumble
    rigid->set_angular_velocity(spin);
}
