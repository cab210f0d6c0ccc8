/*
 * Moves the element by its speed each frame and scales its graphics' alphas by one shared fade
 * factor.
 */
#include "content/views/RiseAndFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace content {

void RiseAndFade::update() {
    float dt = world().time().delta_time();
    t_ += dt;
    if (auto* rt = get_component<bh::RectTransform>()) {
        bh::Vec2 at = rt->anchored_position();
        at.y -= speed * dt;
        rt->set_anchored_position(at);
    }
    // Taken once, before any fading, and inactive children are included; the stored plain pointers
    // need those graphics to outlive their use here.
    if (!captured_) {
        captured_ = true;
        for (auto* g : game_object().get_components_in_children<bh::Tinted>(true))
            base_.emplace_back(g, g->color.a);
    }
    // With hold 0.9 and fade 0.6, at 1.2 seconds the factor is 0.5.
    float a = t_ <= hold ? 1.0f : std::clamp(1.0f - (t_ - hold) / fade, 0.0f, 1.0f);
    for (auto& [g, base] : base_) g->color.a = base * a;
}

}  // namespace content
