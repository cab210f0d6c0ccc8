#pragma once
#include "game/common/BowType.h"

/// The design tables' enumerations.
class Allenumclass {
  public:
    enum class defeateventType { bowgive = 0 };
    using BowType = game_common::BowType;
};
