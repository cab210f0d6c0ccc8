#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace content {

/// Moves a UI element up the screen and fades its graphics out over its last part, for alarm texts.
class RiseAndFade : public bh::Component {
  public:
    /// Canvas pixels per second, upwards.
    float speed = 50;
    /// Seconds before the fade starts, and its length.
    float hold = 0.9f;
    float fade = 0.6f;
    void update() override;

  private:
    float t_ = 0;
    std::vector<std::pair<bh::Tinted*, float>> base_;  // each graphic's own alpha, taken on the first frame
    bool captured_ = false;
};

}  // namespace content
