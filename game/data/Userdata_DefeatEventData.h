#pragma once
#include <cstdint>

/// One stage's defeat gift in the player record.
class Userdata_DefeatEventData {
  public:
    int32_t stageNum = 0;
    bool is_activated = false;
};
