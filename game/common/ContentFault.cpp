#include "game/common/ContentFault.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game_common {

namespace {

/// The faults one world has told already.
struct ContentFaultsTold {
    std::set<std::string, std::less<>> told;
};

}  // namespace

void content_fault(bh::World& world, const std::string& what) {
    if (!world.local<ContentFaultsTold>().told.insert(what).second) return;
    bh::log_line("content: " + what);
}

}  // namespace game_common
