#pragma once
#include <cstdint>
#include <vector>

/// Ability levels: the row at position p describes level p + 1.
class Per_AbilityLv {
  public:
    struct Param {
        int32_t level = 0;
        double STR_Value = 0;
        float TowerHp = 0;
        double upgradeCoin = 0;
        float SPD = 0;
        float tensionVal = 0;
    };
    std::vector<Param> param;
};
