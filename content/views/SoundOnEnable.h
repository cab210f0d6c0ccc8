#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

/// Plays one effect clip by name when its object appears.
class SoundOnEnable : public bh::Component {
  public:
    std::string clip;
    void on_enable() override;
};

}  // namespace content
