#pragma once
#include "game/combat/arrowScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace content {

/// Keeps its object unturned in the world, whichever way its parent points, and flickers it a
/// little: the flame riding on a fire arrow. It goes out when the arrow hits, as the burning stops.
class FlameLook : public bh::Component {
  public:
    bh::Ref<arrowScript> arrow;
    void update() override;

  private:
    float t_ = 0;
};

}  // namespace content
