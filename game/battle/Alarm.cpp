// The alarm text that game/common declares, defined here beside UIs.
#include "game/common/Alarm.h"

#include "game/battle/UIs.h"

namespace game_common {

void create_alarmtext(std::string text) {
    if (UIs::instance) UIs::instance->create_alarmtext(std::move(text));
}

}  // namespace game_common
