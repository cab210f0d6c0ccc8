#include "game/common/ContentFault.h"

#include <mutex>
#include <set>

#include "platform/core/Log.h"

namespace game_common {

void content_fault(const std::string& what) {
    // Worlds may run side by side on threads; the set of faults already told is the run's.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> told;
    {
        std::lock_guard lock(mutex);
        if (!told.insert(what).second) return;
    }
    bh::log_line("content: " + what);
}

}  // namespace game_common
