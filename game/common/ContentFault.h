#pragma once
#include <string>

namespace game_common {

/// Reports a fault of the authored content (a missing table row, template or object reference)
/// where the operation that met it stops. Writes "content: <what>" to the log the first time that
/// fault is met in the run and stays quiet after, so a fault met every frame cannot flood the log.
void content_fault(const std::string& what);

}  // namespace game_common
