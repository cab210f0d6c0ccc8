#pragma once

namespace bh {
class Renderer;
}

namespace app {

/// Shows the player, over everything, that progress could not be saved and why, for as long as
/// the last save failed.
void show_save_failures(bh::Renderer& renderer);

/// Shows the player, over everything, what loading the record had to change (a stage the tables do
/// not have, a save kept aside, values mended), for a few seconds from the first frame that draws
/// it.
void show_load_notices(bh::Renderer& renderer);

/// True (after a line saying why) when the run's last save failed, so a headless run can end
/// with a failing exit code instead of reporting success over lost progress.
bool last_save_failed();

}  // namespace app
