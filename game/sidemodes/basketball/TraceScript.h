#pragma once
#include "platform/core/Component.h"

/// On each trace dot: removes its own object once its lifetime has run out, asking only once.
class TraceScript : public bh::Component {
  public:
    /// Seconds the dot stays.
    float aliveTime = 0;

    void update() override;

  private:
    bool isdestroying = false;
};
