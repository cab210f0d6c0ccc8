/*
 * Cameras enter a registry when enabled and leave it when disabled; the front entry is the main
 * one, and conversions scale and flip y about the camera's position.
 */
#include "platform/render/Camera.h"

#include "platform/core/EnabledRegistry.h"

namespace bh {

Camera* Camera::main(const World& world) {
    const auto& list = EnabledRegistry<Camera>::of(world);
    return list.empty() ? nullptr : list.front().get();
}

void Camera::on_enable() {
    EnabledRegistry<Camera>::add(*this);
}

void Camera::on_disable() {
    EnabledRegistry<Camera>::remove(*this);
}

Vec3 Camera::screen_to_world(Vec2 screen) const {
    Vec3 origin = transform().position();
    float ppu = pixels_per_unit();
    // At orthographic_size 5 a unit is 720 / 10 = 72 pixels, so screen.x 1000 gives (1000 - 640) /
    // 72 = 5 units right.
    float x = (screen.x - kReferenceWidth * 0.5f) / ppu;
    float y = (kReferenceHeight * 0.5f - screen.y) / ppu;
    return {origin.x + x, origin.y + y, 0};
}

Vec2 Camera::world_to_screen(Vec3 world) const {
    Vec3 origin = transform().position();
    float ppu = pixels_per_unit();
    return {(world.x - origin.x) * ppu + kReferenceWidth * 0.5f,
            kReferenceHeight * 0.5f - (world.y - origin.y) * ppu};
}

}  // namespace bh
