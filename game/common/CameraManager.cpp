/*
 * Runs a fading random offset on the drawn view: ShakeView arms it, replacing a shake still
 * running, and update shrinks its range linearly to zero.
 */
#include "game/common/CameraManager.h"

#include <algorithm>

#include "game/common/Instance.h"
#include "platform/core/World.h"

void CameraManager::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
}

void CameraManager::ShakeView(float seconds, float strength) {
    shake_time_ = seconds;
    shake_left_ = seconds;
    shake_strength_ = strength;
}

void CameraManager::update() {
    bh::Camera* cam = get_component<bh::Camera>();
    if (!cam || shake_left_ <= 0) return;
    shake_left_ = std::max(0.0f, shake_left_ - world().time().delta_time());
    // Halfway through a shake of strength 0.2, k is 0.5 and offsets stay within 0.1. The last step
    // has k at 0 and clears the offset, since later frames return early.
    const float k = shake_time_ > 0 ? shake_left_ / shake_time_ : 0;
    bh::RandomSource& chance = world().effects_random();
    const float r = shake_strength_ * k;
    cam->draw_offset = k > 0 ? bh::Vec2{chance.range_float(-r, r), chance.range_float(-r, r)} : bh::Vec2{};
}
