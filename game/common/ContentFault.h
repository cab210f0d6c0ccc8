#pragma once
#include <string>

namespace bh {
class World;
}

namespace game_common {

/// Reports a fault of the authored content (a missing table row, template or object reference)
/// where the operation that met it stops. Writes "content: <what>" to the log the first time that
/// fault is met in this world and stays quiet after, so a fault met every frame cannot flood the
/// log; another world (a second run in the same process, a test) is told again.
void content_fault(bh::World& world, const std::string& what);

}  // namespace game_common
