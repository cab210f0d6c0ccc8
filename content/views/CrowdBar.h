#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/Art.h"
#include "game/combat/Monster.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace content {

/// Keeps a crowd's HP bars readable. While another monster's bar would cover this one's, the bar
/// steps up a lane (as few as it needs, up to four), and the bar of the monster hit last is drawn
/// over the others. Drawing only: the monster, its body and its hits stay where the battle has them.
class CrowdBar : public bh::Component {
  public:
    static constexpr int kLanes = 4;
    /// A bar is 64 by 10 screen pixels; a lane is a little taller, so stacked bars keep a gap.
    static constexpr float kBarWidth = 64.0f / kScreenPixelsPerUnit;
    static constexpr float kBarHeight = 10.0f / kScreenPixelsPerUnit;
    static constexpr float kLaneStep = 12.0f / kScreenPixelsPerUnit;

    bh::Ref<Monster> monster;
    /// The bar's world canvas, a child of the monster, and its authored place there.
    bh::Ref<bh::GameObject> bar;
    bh::Vec3 rest{};

    /// The lane the bar is in or moving to, 0 at its authored place.
    int lane() const { return lane_; }
    /// The bar's canvas order: the last one hit is above the rest, below the floating texts.
    static constexpr int kFrontOrder = 1;

    void on_enable() override;
    void on_disable() override;
    void update() override;
    void damaged_callback();

    /// A living bar as its neighbours see it this frame.
    struct Neighbour {
        bh::Vec2 at;  // its centre in lane 0
        int lane = 0;
        CrowdBar* bar = nullptr;
    };

  private:
    bool alive() const;
    /// The bar's centre in lane 0, in world units.
    bh::Vec2 rest_point() const;
    /// For each lane, how many living bars but this one's would overlap it there: `near` counts
    /// those within a bar's width along x, `wide` those within a little more.
    struct Crowding {
        int near[kLanes] = {};
        int wide[kLanes] = {};
    };
    Crowding crowding() const;
    /// The living bars of this world with their x, sorted by it, made anew at the first call of a
    /// frame.
    const std::vector<Neighbour>& neighbours_index() const;
    void choose_lane();

    int lane_ = 0;
    // This bar's entry in the frame's index, and the frame it was made for.
    mutable size_t slot_ = 0;
    mutable uint64_t slot_frame_ = ~uint64_t{0};
    float raised_ = 0;  // the drawn height above the rest, easing toward the lane's
};

}  // namespace content
