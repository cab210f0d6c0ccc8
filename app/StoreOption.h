#pragma once
#include <CLI/CLI.hpp>

#include "platform/purchasing/PurchasingService.h"
#include "platform/purchasing/StoreSettings.h"

namespace bh {
class World;
}

namespace app {

/// Adds `--store ok|fail|slow` to the command line; the choice is parsed with bh::parse_store_mode
/// into `settings` (left as given, normally bh::StoreSettings::ok(), when the option is absent). A
/// wrong word makes the app exit 2 with "bowhold: --store: unknown choice ... (see --help)".
void add_store_option(CLI::App& cli, bh::StoreSettings& settings);

/// Makes the store stand-in a world service (and so the world's current store) before the scene loads, and
/// wires it into the frame like the ads (see install_platform_overlay): a press goes to its
/// confirmation overlay first, the overlay ticks once a frame and is drawn over everything (a
/// panel with the product's title and price, Cancel and Buy). Headless: the overlay answers by
/// itself after bh::StoreSettings::headless_auto_answer_ticks ticks, and each frame's settle phase
/// waits for the store's worker to answer what the last frame asked. Install after the ads, so
/// its sheet lies above theirs.
bh::PurchasingService& install_store(bh::World& world, const bh::StoreSettings& settings, bool headless);

}  // namespace app
