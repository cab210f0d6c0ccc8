/*
 * Scales and fades a blast from one running clock. The first update records the authored scale and
 * opacities, and later frames multiply those rather than the current values, so changes do not
 * pile up.
 */
#include "content/views/BurstLook.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace content {

void BurstLook::update() {
    if (!captured_) {
        captured_ = true;
        base_scale_ = transform().local_scale();
        for (auto* g : game_object().get_components_in_children<bh::Tinted>(true))
            base_.emplace_back(g, g->color.a);
    }
    t_ += world().time().delta_time();
    const float g = grow > 0 ? std::clamp(t_ / grow, 0.0f, 1.0f) : 1.0f;
    // Ease out: fast at first, as a blast is.
    const float s = from + (to - from) * (1.0f - (1.0f - g) * (1.0f - g));
    transform().set_local_scale(base_scale_ * s);
    // With life 0.5 and fade 0.3, opacity is full until 0.2 s and half at 0.35 s.
    const float a = fade > 0 ? std::clamp((life - t_) / fade, 0.0f, 1.0f) : 1.0f;
    for (auto& [r, base] : base_) r->color.a = base * a;
}

}  // namespace content
