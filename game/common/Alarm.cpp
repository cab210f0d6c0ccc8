/*
 * Hands the alarm text to the live AlarmShower; without one it is dropped.
 */
#include "game/common/Alarm.h"

#include "game/common/Provider.h"

namespace game_common {

void create_alarmtext(std::string text) {
    if (AlarmShower* shower = Provider<AlarmShower>::get()) shower->create_alarmtext(std::move(text));
}

}  // namespace game_common
