#pragma once
#include <string>

namespace game_common {

/// Shows a short alarm text through the live UIs (defined beside it in game/battle); nothing
/// without one.
void create_alarmtext(std::string text);

}  // namespace game_common
