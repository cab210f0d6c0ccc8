#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

/// Removes its whole object `time` seconds after it is enabled; disabling it cancels the wait, and
/// enabling it again starts a new full wait. Floating and alarm texts carry it.
class self_destoyed : public bh::Component {
  public:
    /// Seconds of scaled time the object lives after each enabling (authored per template).
    float time = 1.0f;

    void on_enable() override;

  private:
    bh::Routine destroy_after_time();
};
