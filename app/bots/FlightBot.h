#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"

namespace bh {
class World;
}

namespace app {

/// A bot for the flight screen that steers through the keyboard path, pressing and releasing "a",
/// "w", "s" and "d" as a player would. Every few frames it plays each of the five choices (one of
/// the keys, or none) forward with the game's own steering rules for the plane and every missile,
/// and holds the one that keeps the nearest missile furthest away. It looks only so far ahead, and
/// more missiles keep coming, so its runs last a while and then end; after a run it waits a moment
/// and flies again with the space key. It reads only the world's state, so a seed gives one run.
class FlightBot final : public bh::InputSource {
  public:
    explicit FlightBot(bh::World& world) : world_(world) {}
    void poll(uint64_t frame, std::vector<bh::InputEvent>& out) override;

    /// Physics steps looked ahead, and frames between decisions.
    static constexpr int kLookahead = 45;
    static constexpr int kDecideEvery = 4;

  private:
    /// The key to hold ("" for none) that the lookahead likes best.
    std::string choose() const;
    void hold(const std::string& key, std::vector<bh::InputEvent>& out);
    void fly_again(std::vector<bh::InputEvent>& out);

    bh::World& world_;
    std::string held_;
    int since_decision_ = kDecideEvery;
    int ended_frames_ = 0;
    bool space_down_ = false;
};

}  // namespace app
