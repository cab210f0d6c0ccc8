#pragma once
#include "platform/core/Component.h"

/// On the ball: drops trace dots while it flies (counted in fixed physics steps, one per frame)
/// and reports the first deciding contact of a throw to the manager: the floor ("bottom") is a
/// fail, the basket ("goalin") a goal. Contacts outside watching are ignored, so the ball resting
/// before a throw or bouncing after the outcome decides nothing.
class ball_script : public bh::Component {
  public:
    /// Seconds between trace dots.
    float tracemake_intervalTime = 0;

    void update() override;
    void on_collision_enter(const bh::Collision& collision) override;
    void on_trigger_enter(bh::Collider& other) override;

  private:
    float timepassed = 0;
};
