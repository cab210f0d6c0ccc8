#pragma once
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace content {

/// Leaves puffs of smoke behind its object as it flies: each puff stays where it was let go,
/// swells and fades, and removes itself. Only the effects' chance is used, so a trail never
/// changes how a run goes.
class SmokeTrail : public bh::Component {
  public:
    bh::SpriteRef puff;
    /// Seconds between puffs, and how long each lives.
    float interval = 0.04f;
    float life = 0.9f;
    /// Where the exhaust is, in the object's own units (behind it: negative x).
    float tail = -0.5f;
    int sorting_layer = 1;
    void update() override;

  private:
    float since_ = 0;
};

}  // namespace content
