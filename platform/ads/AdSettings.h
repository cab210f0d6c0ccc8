#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace bh {

/// How the stand-in ad network behaves. Chosen at start-up (`--ads fill|nofill|slow`); tests set
/// the fields they need (a delay of 0 and a fill rate of 0 or 1 make every run the same).
struct AdSettings {
    /// Seconds from a load call to its loaded or failed event.
    float load_delay = 0.3f;
    /// Share of loads that get an ad, 0 to 1. Decided at the load call from `seed`, so the order
    /// of outcomes does not depend on thread timing.
    double fill_rate = 1.0;
    uint64_t seed = 1;
    /// Countdown of a shown ad before its close button appears (the rewarded video grants its
    /// reward when the countdown ends).
    float rewarded_countdown = 5.0f;
    float interstitial_countdown = 3.0f;
    /// What the rewarded video's reward item says.
    std::string reward_type = "coins";
    double reward_amount = 10;
    /// Closes a shown ad by itself after this many overlay ticks (one per frame); 0 waits for a
    /// click. Closing before the countdown ends gives no reward, as a player closing early.
    int auto_close_ticks = 0;
    /// Raise the events of a shown ad (opening, started, rewarded, closed, leaving-application) on
    /// the worker thread, as a real network raises them on its own thread; when false they are
    /// raised on the main thread inside `show`, `tick` and `click`.
    bool show_events_on_worker = true;

    /// Loads succeed after a short delay.
    static AdSettings fill();
    /// Every load fails.
    static AdSettings nofill();
    /// Loads succeed after about five seconds.
    static AdSettings slow();
    /// Overlay ticks after which a headless run closes a shown ad: past the rewarded countdown
    /// at 50 frames a second, so a headless run earns its reward.
    static constexpr int headless_auto_close_ticks = 300;
};

/// Settings for the word after `--ads` ("fill", "nofill" or "slow"); for anything else, a failure
/// that names the word and the choices.
Result<AdSettings> parse_ads_mode(std::string_view word);

}  // namespace bh
