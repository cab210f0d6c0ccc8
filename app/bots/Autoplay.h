#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/input/InputSource.h"

namespace bh {
class Button;
class World;
}  // namespace bh

namespace app {

/// The launch direction (a unit vector) that sends a projectile from `from` through `to` at
/// `speed` under `gravity` (negative: downwards), on the flatter of the two arcs, allowing for the
/// physics' semi-implicit steps of `step` seconds. Empty when `to` is out of reach.
std::optional<bh::Vec2> ballistic_direction(bh::Vec2 from, bh::Vec2 to, float speed, float gravity,
                                            float step);

/// How the bot plays beyond the rules it always follows. The defaults make the perfect player:
/// no aiming error, no hesitation, nothing bought, and no draw from its chance at all, so its runs
/// are the same as before these settings existed.
struct BotOptions {
    /// Spread of the launch angle, in degrees (the standard deviation of a normal error).
    float aim_error_degrees = 0;
    /// Mean pause before each shot, in seconds; each pause is drawn between half and one and a
    /// half of it.
    float reaction_seconds = 0;
    enum class Purchases { Never, WhenAffordable };
    /// WhenAffordable: at tap-to-start, the next bow on sale if the coins reach it (through the
    /// shop's cards and its buy window), then as many levels as the coins pay, the cheaper of STR
    /// and column first (through the HUD's buttons). While a stronger bow is still on sale, half of
    /// every battle's coins are put by toward it and not spent on levels.
    Purchases purchases = Purchases::Never;
    enum class Ads { Never, Offered };
    /// Offered: presses the result panel's reward button whenever it shows, and waits for the ad.
    Ads watch_ads = Ads::Never;
    /// Seed of the bot's own chance, apart from the game's, so a clumsy bot never changes what
    /// the game itself draws.
    uint64_t seed = 1;
};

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
    explicit AutoplaySource(bh::World& world, BotOptions options = {})
        : world_(world), options_(options), chance_(options.seed) {}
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
    /// Frames to hesitate before the next press (0 for the perfect bot).
    int reaction_frames();
    /// One purchase tap at tap-to-start, if the policy wants one; false when there is none.
    bool buy_something(std::vector<bh::InputEvent>& out);
    /// Puts by a share of the coins won since the last visit toward the bow the bot is after.
    void save_toward(int bow, double coins);
    /// On the finished result panel: presses the reward button if the policy watches ads, then
    /// waits for the ad; false when there is nothing to watch.
    bool watch_ad(std::vector<bh::InputEvent>& out);
    /// One tap in the bow shop toward the bow it came for, then back to the main screen.
    bool shop_step(std::vector<bh::InputEvent>& out);
    /// Taps the button where it shows, or presses it directly when it lies outside the screen.
    void press(bh::Button& button, std::vector<bh::InputEvent>& out);

    bh::World& world_;
    BotOptions options_;
    bh::Random chance_;
    float aim_error_ = 0;  // degrees, drawn at each press
    int hesitate_ = -1;    // frames left before the next press; -1: not drawn yet
    bool visited_shop_ = false, visit_begun_ = false;
    double put_by_ = 0;              // coins kept toward the next bow
    double coins_after_visit_ = -1;  // coins when the last visit ended; -1: no visit yet
    bool ad_pressed_ = false;        // on the panel that shows now
    int ad_wait_ = 0;                // frames waited for the ad since pressing
    int shop_bow_ = -1;
    int shop_taps_ = 0;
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
AutoplaySource& install_autoplay(bh::World& world, BotOptions options = {});

}  // namespace app
