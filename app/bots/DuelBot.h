#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/sidemodes/duel/duel_manager.h"
#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

namespace bh {
class World;
}

namespace app {

/// Plays the bow duel through the pointer, as a finger would: it takes a moment, presses
/// mid-field, pulls back away from its mark and lets go. Mostly it aims at the enemy's head,
/// sometimes at his body, and a share of its shots go over his head; it takes longer as his time
/// grows short, so rounds are won and lost. After a result it taps to go on. Its choices come from
/// the gameplay stream, so the same seed gives the same run.
class DuelBot final : public bh::InputSource {
  public:
    explicit DuelBot(bh::World& world) : world_(world) {}
    void poll(uint64_t frame, std::vector<bh::InputEvent>& out) override;

    int shots() const { return shots_; }

  private:
    enum class Phase { Idle, Drawing, TapUp };
    /// Where the shot goes: the head, the body, or a miss over the head.
    enum class Mark { Head, Body, Over };
    Mark choose_mark();
    /// The finger point (screen pixels) that aims the bow at `mark`, or empty with no enemy.
    std::optional<bh::Vec2> finger_for(Mark mark) const;
    void aim(std::vector<bh::InputEvent>& out);
    void go_on(std::vector<bh::InputEvent>& out);

    bh::World& world_;
    Phase phase_ = Phase::Idle;
    int wait_ = -1;  // frames before the next press; -1 until drawn
    int held_ = 0;
    bh::Vec2 finger_{};
    int shots_ = 0;
    duel_manager::DuelState seen_state_ = duel_manager::DuelState::AIMING;
};

}  // namespace app
