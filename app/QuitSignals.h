#pragma once

namespace bh {
class World;
}

namespace app {

/// Makes SIGTERM, SIGINT, SIGHUP and SIGQUIT end the run as closing the window does: the frame in
/// progress finishes, then the quit callbacks run, so the record is saved.
void quit_on_signals(bh::World& world);

}  // namespace app
