#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

/// Plays one effect clip by name when its object appears. With a `min_gap`, a clip that some
/// SoundOnEnable played less than that many seconds ago stays quiet: a burst of level-ups then
/// sounds once instead of filling every effect source.
class SoundOnEnable : public bh::Component {
  public:
    std::string clip;
    float min_gap = 0;
    void on_enable() override;
};

}  // namespace content
