#include "content/views/CrowdBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Unseen.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {

constexpr float kEaseRate = 12.0f;  // per second: a bar reaches its lane in about a fifth of one

/// The living bars of one world, sorted along x once a frame, so a bar looks only at its
/// neighbours rather than at the whole crowd (a crowd of a thousand would otherwise cost a million
/// checks). Each entry keeps what a neighbour needs of the bar, so the scan reads one array: the
/// places are those of the frame's first bar update (monsters walk after the updates), and a bar
/// writes its new lane back to its entry as it chooses.
struct CrowdIndex {
    uint64_t frame = ~uint64_t{0};
    std::vector<CrowdBar::Neighbour> by_x;
    bh::Ref<CrowdBar> front;  // the bar drawn over the others, if any
};

void set_order(const bh::Ref<bh::GameObject>& bar, int order) {
    if (!bar) return;
    if (auto* canvas = bar->get_component<bh::Canvas>()) canvas->set_sort_order(order);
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
    // Only one bar is ever in front, so a hit moves two bars, however big the crowd.
    bh::Ref<CrowdBar>& front = world().local<CrowdIndex>().front;
    if (front && front.get() != this) set_order(front->bar, 0);
    set_order(bar, kFrontOrder);
    front = this;
}

bool CrowdBar::alive() const {
    return monster && monster->currentHP > 0 && bar;
}

bh::Vec2 CrowdBar::rest_point() const {
    return transform().position().xy() + rest.xy();
}

const std::vector<CrowdBar::Neighbour>& CrowdBar::neighbours_index() const {
    CrowdIndex& index = world().local<CrowdIndex>();
    const uint64_t frame = world().time().frame_count();
    if (index.frame != frame) {
        index.frame = frame;
        index.by_x.clear();
        for (const bh::Ref<CrowdBar>& b : bh::EnabledRegistry<CrowdBar>::of(world()))
            if (b && b->alive()) index.by_x.push_back({b->rest_point(), b->lane_, b.get()});
        std::sort(index.by_x.begin(), index.by_x.end(),
                  [](const Neighbour& a, const Neighbour& b) { return a.at.x < b.at.x; });
        for (size_t i = 0; i < index.by_x.size(); ++i) {
            index.by_x[i].bar->slot_ = i;
            index.by_x[i].bar->slot_frame_ = frame;
        }
    }
    return index.by_x;
}

CrowdBar::Crowding CrowdBar::crowding() const {
    constexpr float kLeave = kBarWidth * 1.25f;  // the wider reach a bar needs clear to step down
    Crowding c;
    const bh::Vec2 me = rest_point();
    const auto& by_x = neighbours_index();
    auto it = std::lower_bound(by_x.begin(), by_x.end(), me.x - kLeave,
                               [](const Neighbour& e, float x) { return e.at.x < x; });
    // Without branches past the walk itself: which neighbours count is a matter of height more
    // than of place along x, and a crowd mixes heights too freely for a branch to guess.
    static_assert(kLanes == 4, "one test per lane");
    for (; it != by_x.end() && it->at.x < me.x + kLeave; ++it) {
        const float dx = std::abs(it->at.x - me.x);
        const int other = (it->bar != this) & (dx < kLeave);
        const int close = other & (dx < kBarWidth);
        // How far their bar stands above lane 0 of this one's.
        const float above = it->at.y + static_cast<float>(it->lane) * kLaneStep - me.y;
        const int covers[kLanes] = {std::abs(above) < kBarHeight, std::abs(above - kLaneStep) < kBarHeight,
                                    std::abs(above - 2 * kLaneStep) < kBarHeight,
                                    std::abs(above - 3 * kLaneStep) < kBarHeight};
        for (int lane = 0; lane < kLanes; ++lane) {
            c.wide[lane] += covers[lane] & other;
            c.near[lane] += covers[lane] & close;
        }
    }
    return c;
}

void CrowdBar::choose_lane() {
    const Crowding c = crowding();
    // Down again as soon as a lower lane is clear, by a little more room than it takes to stay, so
    // a bar on the edge of another's reach does not flicker between two lanes.
    for (int lane = 0; lane < lane_; ++lane)
        if (c.wide[lane] == 0) {
            lane_ = lane;
            return;
        }
    // Otherwise stay while clear, or take the lowest clear lane, or the least crowded one.
    int best = lane_, least = c.near[lane_];
    for (int lane = 0; lane < kLanes && least > 0; ++lane) {
        if (c.near[lane] < least) {
            best = lane;
            least = c.near[lane];
        }
    }
    lane_ = best;
}

void CrowdBar::update() {
    if (!bar || bh::unseen(world())) return;
    if (alive()) {
        choose_lane();
        CrowdIndex& index = world().local<CrowdIndex>();
        if (slot_frame_ == index.frame && slot_ < index.by_x.size() && index.by_x[slot_].bar == this)
            index.by_x[slot_].lane = lane_;
    }
    const float target = static_cast<float>(lane_) * kLaneStep;
    raised_ += (target - raised_) * std::min(1.0f, world().time().delta_time() * kEaseRate);
    bar->transform().set_local_position(rest + bh::Vec3{0, raised_, 0});
}

}  // namespace content
