/*
 * Counts time and, once per interval, creates a separate puff object at the tail with a random
 * offset and turn, and sets its removal time.
 */
#include "content/views/SmokeTrail.h"

#include "content/views/BurstLook.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

void SmokeTrail::update() {
    since_ += world().time().delta_time();
    if (!puff || since_ < interval) return;
    // Starting from zero drops any overshoot, so a slow frame leaves one puff, not several.
    since_ = 0;
    bh::RandomSource& chance = world().effects_random();
    // Follows the object's own right axis, so the negative tail stays behind it however it is
    // turned.
    const bh::Vec2 at = transform().position().xy() + transform().right() * tail;
    const bh::Vec2 jitter{chance.range_float(-0.06f, 0.06f), chance.range_float(-0.06f, 0.06f)};
    bh::GameObject& o = world().create_object("Smoke");
    o.transform().set_position(at + jitter);
    o.transform().set_euler_angles({0, 0, chance.range_float(0, 360)});
    auto& r = o.add_component<bh::SpriteRenderer>(puff);
    r.sorting_layer = sorting_layer;
    auto& look = o.add_component<BurstLook>();
    look.from = 0.5f;
    look.to = 1.6f;
    look.grow = life;
    look.life = life;
    look.fade = life * 0.8f;
    world().destroy(o, life);
}

}  // namespace content
