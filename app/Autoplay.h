#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

namespace bh {
class World;
}

namespace app {

/// The launch direction (a unit vector) that sends a projectile from `from` through `to` at
/// `speed` under `gravity` (negative: downwards), on the flatter of the two arcs, allowing for the
/// physics' semi-implicit steps of `step` seconds. Empty when `to` is out of reach.
std::optional<bh::Vec2> ballistic_direction(bh::Vec2 from, bh::Vec2 to, float speed, float gravity, float step);

/// A bot that plays the main screen through the player's own input path: it is the input source,
/// so every press, drag and release goes through the input service, the UI and the game's input
/// controller exactly as a finger's would. It taps to start, offers every due gift its OK, shoots
/// the monster nearest the column with a full charge (press, hold, drag opposite to the aim,
/// release) aimed with a ballistic solution for the bow's launch speed and the world's gravity,
/// and presses the result panel's continue button once the payout is done. It reads only the
/// world's state, so the same seed gives the same run. On a screen with a bot of its own (a side
/// mode) it hands every frame to that bot instead.
class AutoplaySource final : public bh::InputSource {
public:
    explicit AutoplaySource(bh::World& world) : world_(world) {}
    void poll(uint64_t frame, std::vector<bh::InputEvent>& out) override;

    int shots() const { return shots_; }
    int taps() const { return taps_; }

private:
    enum class Phase { Idle, TapUp, Drawing, Rest };
    /// The bot of the current screen if it has one of its own, made afresh when the screen changes.
    bh::InputSource* screen_bot();
    void tap(bh::Vec2 at, std::vector<bh::InputEvent>& out);
    /// The finger point that aims the current bow at the chosen monster, or empty with no target.
    std::optional<bh::Vec2> aim_point(int frames_until_release) const;
    bool draw_shot(uint64_t frame, std::vector<bh::InputEvent>& out);

    bh::World& world_;
    Phase phase_ = Phase::Idle;
    bh::Vec2 tap_at_{};
    int held_ = 0;
    int hold_needed_ = 0;
    int rest_ = 0;
    int waited_ = 0;
    int shots_ = 0;
    int taps_ = 0;
    std::string bot_scene_;
    std::unique_ptr<bh::InputSource> screen_bot_;
};

/// Makes the bot the world's input source (installing the input service if it is missing) and
/// returns it. Call before the first frame; it replaces any other source.
AutoplaySource& install_autoplay(bh::World& world);

}  // namespace app
