#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

namespace bh {
class World;
}

class basketball_manager;

namespace app {

/// The launch velocity that carries a ball from `from` through `to` when thrown at `angle_deg` above
/// the horizontal under `gravity` (y negative: downwards), allowing for the physics' semi-implicit
/// steps of `step` seconds. Empty when that angle cannot reach `to`.
std::optional<bh::Vec2> throw_velocity(bh::Vec2 from, bh::Vec2 to, float angle_deg, bh::Vec2 gravity,
                                       float step);

/// The launch velocity that drops the ball into the basket from the manager's current step, or
/// empty when the screen has no basket.
std::optional<bh::Vec2> goal_throw(const basketball_manager& m, const bh::World& world);

/// Plays the basketball screen through the pointer, as a player would: taps to play, then for each
/// throw presses, drags away from the hoop over a few frames, rests, and lets go, with the drag
/// worked out from the ball's start, the basket and the manager's drag-to-velocity factor, so the
/// preview shows the path the ball then flies. A seeded share of throws is off on purpose, and now
/// and then it lets the clock run out, so fails, time-outs and the interstitial all come up. It
/// closes a shown ad once its close button is there.
class BasketballBot final : public bh::InputSource {
  public:
    explicit BasketballBot(bh::World& world) : world_(world) {}
    void poll(uint64_t frame, std::vector<bh::InputEvent>& out) override;

    int throws() const { return throws_; }
    int misses_planned() const { return misses_planned_; }

  private:
    enum class Phase { Idle, Drag, Rest, Release };
    /// Plans the next throw's press and finger points on screen; false when it cannot.
    bool plan_throw(basketball_manager& m);
    bool close_ad(std::vector<bh::InputEvent>& out);

    bh::World& world_;
    Phase phase_ = Phase::Idle;
    bh::Vec2 press_{}, finger_{};
    bool up_pending_ = false;
    bh::Vec2 up_at_{};
    int frames_ = 0;
    int waited_ = 0;
    bool sitting_out_ = false;
    int throws_ = 0;
    int misses_planned_ = 0;
};

}  // namespace app
