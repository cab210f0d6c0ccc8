#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Bows, one row per BowType value.
class Per_BowTable {
  public:
    struct Param {
        int32_t bowNum = 0;
        std::string Name;
        int32_t Cost = 0;
        int32_t Damage = 0;
        float 장력 = 0;  // tension level
        int32_t spdLv = 0;
    };
    std::vector<Param> param;
};
