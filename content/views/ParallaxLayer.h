#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace content {

/// A layer of repeating tiles behind (or over) a following camera. A layer of `depth` 1 is fixed
/// in the world; a smaller depth lags behind the camera, as something further away does, and a
/// larger one races ahead of it. The tiles are laid out afresh around the view every frame, so a
/// few of them cover a sky without end.
class ParallaxLayer : public bh::Component {
  public:
    /// The tiles (children of this object), as many as cover the view plus one each way.
    std::vector<bh::Ref<bh::GameObject>> tiles;
    int columns = 1;
    /// Side of one square tile in world units.
    float tile = 8.0f;
    float depth = 1.0f;
    void update() override;
};

}  // namespace content
