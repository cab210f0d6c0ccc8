#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"

namespace content {

/// Plays on its own object's animator every trigger that another animator receives, one frame
/// later, so the limbs of a monster follow the body's animator without a rig.
class TriggerMirror : public bh::Component {
  public:
    bh::Ref<bh::Animator> source;
    void update() override;

  private:
    size_t seen_ = 0;
};

}  // namespace content
