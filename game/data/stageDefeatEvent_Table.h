#pragma once
#include <cstdint>
#include <vector>

#include "game/data/Allenumclass.h"

/// Gifts earned by repeated defeats on a stage.
class stageDefeatEvent_Table {
  public:
    struct Param {
        int32_t stageNum = 0;
        int32_t defeatNum = 0;
        Allenumclass::defeateventType eventtype = Allenumclass::defeateventType::bowgive;
        int32_t eventNum = 0;
    };
    std::vector<Param> param;
};
