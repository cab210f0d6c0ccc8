#pragma once
#include <string>

namespace game_common {

/// What shows the alarm texts: the persistent UI (UIs, in game/battle), once it is the live one.
class AlarmShower {
  public:
    virtual void create_alarmtext(std::string text) = 0;

  protected:
    ~AlarmShower() = default;
};

/// Shows a short alarm text through the live UIs; nothing without one.
void create_alarmtext(std::string text);

}  // namespace game_common
