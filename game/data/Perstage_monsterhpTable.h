#pragma once
#include <cstdint>
#include <vector>

/// Monster HP by stage and monster kind (attackedCount).
class Perstage_monsterhpTable {
  public:
    struct Param {
        int32_t stageNum = 0;
        int32_t monster_attackedCount = 0;
        double Hpmin = 0;
        double HpMax = 0;
    };
    std::vector<Param> param;
};
