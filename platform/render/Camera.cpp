#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"

namespace bh {

namespace {
// Enabled cameras in the order they came on; the first is the main one.
std::vector<Ref<Camera>>& cameras() {
    static std::vector<Ref<Camera>> list;
    return list;
}
}  // namespace

Camera* Camera::main() {
    auto& list = cameras();
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    return list.empty() ? nullptr : list.front().get();
}

void Camera::on_enable() { cameras().emplace_back(this); }

void Camera::on_disable() {
    std::erase_if(cameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Vec3 Camera::screen_to_world(Vec2 screen) const {
    Vec3 origin = transform().position();
    float ppu = pixels_per_unit();
    float x = (screen.x - kReferenceWidth * 0.5f) / ppu;
    float y = (kReferenceHeight * 0.5f - screen.y) / ppu;
    return {origin.x + x, origin.y + y, 0};
}

Vec2 Camera::world_to_screen(Vec3 world) const {
    Vec3 origin = transform().position();
    float ppu = pixels_per_unit();
    return {(world.x - origin.x) * ppu + kReferenceWidth * 0.5f, kReferenceHeight * 0.5f - (world.y - origin.y) * ppu};
}

}  // namespace bh
