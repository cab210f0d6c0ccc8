#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace content {

/// Grows its object from `from` to `to` times its authored scale over `grow` seconds, and fades
/// every sprite under it to nothing over the last `fade` seconds of `life`: the blast looks.
class BurstLook : public bh::Component {
  public:
    float from = 0.3f, to = 1.0f;
    float grow = 0.18f;
    float life = 0.5f, fade = 0.3f;
    void update() override;

  private:
    float t_ = 0;
    bh::Vec3 base_scale_{1, 1, 1};
    std::vector<std::pair<bh::Tinted*, float>> base_;
    bool captured_ = false;
};

}  // namespace content
