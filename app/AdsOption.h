#pragma once
#include <CLI/CLI.hpp>
#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"

namespace bh {
class World;
}

namespace app {

/// Adds `--ads fill|nofill|slow` to the command line; the choice is parsed with bh::parse_ads_mode
/// into `settings` (left as given, normally bh::AdSettings::fill(), when the option is absent). A
/// wrong word is a parse error whose one-line message names the word and the choices, so the app
/// exits 2 with "bowhold: --ads: unknown choice ... (see --help)".
void add_ads_option(CLI::App& cli, bh::AdSettings& settings);

/// Makes the ad network stand-in a world service (and so the world's current network) before the scene
/// loads, and wires it into the frame:
/// - in the frame's overlay phase (after the input, before the UI), a pointer press is offered to
///   `display().click(x, y)` first; when the overlay takes it, the press is taken back from the
///   input, so neither the UI nor the game sees it;
/// - then `display().tick(unscaled seconds)` once a frame;
/// - the overlay (a dark full-screen panel with the countdown, then a close button) and the banner
///   strips are drawn over everything through the renderer's overlays, added on the first frame
///   that has a renderer, so they lie above the UI;
/// - headless: shown ads close after bh::AdSettings::headless_auto_close_ticks overlay ticks, and
///   each frame's settle phase waits until the network's worker has delivered everything asked of it in the
///   frame before, so ad events reach the game on the same frame in every run of the same seed
///   (a load then costs its delay in wall-clock time, not in frames).
bh::AdNetwork& install_ads(bh::World& world, const bh::AdSettings& settings, bool headless);

}  // namespace app
