#pragma once
#include <cstdint>

/// One stage's history in the player record.
class Userdata_PerStage {
  public:
    int32_t stageNum = 0;
    int32_t defeatCount = 0;
};
