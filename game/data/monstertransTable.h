#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Monster letters: several rows may share a letter, and the wave draws one of them.
class monstertransTable {
  public:
    struct Param {
        std::string monsterSpelling;
        int32_t monsterNum = 0;
        int32_t attackedCount = 0;
    };
    std::vector<Param> param;
};
