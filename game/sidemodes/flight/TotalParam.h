#pragma once
#include "platform/core/Component.h"

/// The flight mode's shared tuning: every speed and turn rate of the plane and the missiles is
/// multiplied by `Speed_multiplier`.
class TotalParam : public bh::Component {
  public:
    static constexpr float Speed_multiplier = 5.0f;
};
