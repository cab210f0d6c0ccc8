#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Characters; loaded and checked, read by nothing yet.
class Per_CharacterTable {
  public:
    struct Param {
        int32_t charNum = 0;
        std::string charName;
        std::string charExplane;
        int32_t Cost = 0;
        float arrowVelocity = 0;
        int32_t arrowDamage = 0;
    };
    std::vector<Param> param;
};
