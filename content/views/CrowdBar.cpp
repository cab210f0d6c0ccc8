#include "content/views/CrowdBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {

constexpr float kEaseRate = 12.0f;  // per second: a bar reaches its lane in about a fifth of one

void set_order(const bh::Ref<bh::GameObject>& bar, int order) {
    if (!bar) return;
    if (auto* canvas = bar->get_component<bh::Canvas>()) canvas->sort_order = order;
}

}  // namespace

void CrowdBar::on_enable() {
    bh::EnabledRegistry<CrowdBar>::add(*this);
    if (monster) monster->onDamaged.add(this, &CrowdBar::damaged_callback);
}

void CrowdBar::on_disable() {
    bh::EnabledRegistry<CrowdBar>::remove(*this);
    if (monster) monster->onDamaged.remove(this, &CrowdBar::damaged_callback);
}

void CrowdBar::damaged_callback() {
    for (const bh::Ref<CrowdBar>& other : bh::EnabledRegistry<CrowdBar>::of(world()))
        if (other && other.get() != this) set_order(other->bar, 0);
    set_order(bar, kFrontOrder);
}

bool CrowdBar::alive() const {
    return monster && monster->currentHP > 0 && bar;
}

bh::Vec2 CrowdBar::rest_point() const {
    return transform().position().xy() + rest.xy();
}

int CrowdBar::crowding(int lane, float reach) const {
    const bh::Vec2 me = rest_point();
    const float my_y = me.y + static_cast<float>(lane) * kLaneStep;
    int n = 0;
    for (const bh::Ref<CrowdBar>& other : bh::EnabledRegistry<CrowdBar>::of(world())) {
        if (!other || other.get() == this || !other->alive()) continue;
        const bh::Vec2 them = other->rest_point();
        const float their_y = them.y + static_cast<float>(other->lane_) * kLaneStep;
        n += std::abs(them.x - me.x) < reach && std::abs(their_y - my_y) < kBarHeight;
    }
    return n;
}

void CrowdBar::choose_lane() {
    // Down again as soon as a lower lane is clear, by a little more room than it takes to stay, so
    // a bar on the edge of another's reach does not flicker between two lanes.
    for (int lane = 0; lane < lane_; ++lane)
        if (crowding(lane, kBarWidth * 1.25f) == 0) {
            lane_ = lane;
            return;
        }
    // Otherwise stay while clear, or take the lowest clear lane, or the least crowded one.
    int best = lane_, least = crowding(lane_, kBarWidth);
    for (int lane = 0; lane < kLanes && least > 0; ++lane) {
        const int c = crowding(lane, kBarWidth);
        if (c < least) {
            best = lane;
            least = c;
        }
    }
    lane_ = best;
}

void CrowdBar::update() {
    if (!bar) return;
    if (alive()) choose_lane();
    const float target = static_cast<float>(lane_) * kLaneStep;
    raised_ += (target - raised_) * std::min(1.0f, world().time().delta_time() * kEaseRate);
    bar->transform().set_local_position(rest + bh::Vec3{0, raised_, 0});
}

}  // namespace content
