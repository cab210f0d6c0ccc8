/*
 * Holds the stage table as plain rows in a vector; a default row has zero numbers, empty text and
 * isLast false.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Stages, one row per stage number.
class stage_Table {
  public:
    struct Param {
        int32_t stageNum = 0;
        double gotcoin = 0;
        int32_t startSTRlv = 0;
        int32_t endSTRlv = 0;
        double coin_defactor = 0;
        std::string monsterAppearString;
        int32_t sutable_tower_hp = 0;
        bool isLast = false;
    };
    std::vector<Param> param;
};
