/*
 * Switches the flame off once its arrow has landed; until then it resets the rotation each frame
 * and stretches the flame by two sine waves.
 */
#include "content/views/FlameLook.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace content {

void FlameLook::update() {
    if (arrow && (arrow->is_damage_after || arrow->is_ground_after)) {
        game_object().set_active(false);
        return;
    }
    t_ += world().time().delta_time();
    transform().set_euler_angles({0, 0, 0});
    const float k = 1.0f + 0.08f * std::sin(t_ * 37.0f) + 0.05f * std::sin(t_ * 23.0f);
    // Width is the inverse of height, so the flame's area stays constant.
    transform().set_local_scale({1.0f / k, k, 1});
}

}  // namespace content
