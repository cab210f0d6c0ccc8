#pragma once

namespace bh {
class World;
}

namespace app {

/// Makes SIGTERM, SIGINT and SIGHUP end the run as closing the window does: the frame in progress
/// finishes, then the quit callbacks run, so the record is saved. A file-size limit is made to
/// fail a write with a reason instead of killing the game in the middle of a save.
void quit_on_signals(bh::World& world);

}  // namespace app
