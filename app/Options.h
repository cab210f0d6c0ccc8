#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "platform/ads/AdSettings.h"
#include "platform/purchasing/StoreSettings.h"

namespace app {

/// What the command line asked of a game run.
struct Options {
    std::string scene = content::kFirstScene;
    bool headless = false;
    int64_t frames = -1;  // -1: until the window closes (headless: a short default run)
    uint64_t seed = 1;
    bool seed_given = false;  // else a windowed run takes a fresh one, a replay the one it recorded
    std::string input_script;
    bool autoplay = false;
    std::string record;
    std::string trace;
    bool trace_objects = false;
    std::string screenshot;
    std::vector<std::pair<uint64_t, std::string>> screenshots_at;
    bh::AdSettings ads = bh::AdSettings::fill();        // --ads fill|nofill|slow
    bh::StoreSettings store = bh::StoreSettings::ok();  // --store ok|fail|slow
    std::string lang;                                   // --lang en|ko; empty: the locale's
};

/// Frames a headless run plays when --frames is not given.
inline constexpr uint64_t kDefaultHeadlessFrames = 500;

/// The last frame of a headless run.
inline uint64_t headless_frames(const Options& opt) {
    return opt.frames < 0 ? kDefaultHeadlessFrames : static_cast<uint64_t>(opt.frames);
}

/// The exit code of a run that played to its end but could not write all of its --trace.
inline constexpr int kTraceIncomplete = 3;

/// Runs the game; returns the process exit code: 0, 1 when the last save failed, 2 for a bad
/// command line or a data folder the run may not use, kTraceIncomplete.
int run_game(const Options& opt);

}  // namespace app
