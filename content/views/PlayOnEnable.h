#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

/// Sets one trigger on its object's animator when enabled, for clips that simply play.
class PlayOnEnable : public bh::Component {
  public:
    explicit PlayOnEnable(std::string trigger = {}) : trigger(std::move(trigger)) {}
    std::string trigger;
    void on_enable() override;
};

}  // namespace content
