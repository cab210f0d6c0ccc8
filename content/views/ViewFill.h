#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace content {

/// Keeps a backdrop, a child of the camera drawn for a view `base_size` high, filling the view as
/// the camera's orthographic size changes.
class ViewFill : public bh::Component {
  public:
    bh::Ref<bh::Camera> camera;
    float base_size = 1;
    void update() override;
};

}  // namespace content
