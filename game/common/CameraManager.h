#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

/// Holds the camera's animator, whose trigger "Rock" shakes the view. Arrows of the
/// thunder bow set it on every hit; the bow duel sets it on a head shot.
class CameraManager : public bh::Component {
  public:
    /// The camera's animator (authored).
    bh::Ref<bh::Animator> animator;

    /// The live manager; a later one simply overwrites it.
    static inline bh::Ref<CameraManager> instance;

    /// At creation: instance becomes this.
    void awake() override;
    /// A short shake of what is drawn for `seconds`, up to `strength` world units off, fading out.
    /// Unlike "Rock" it leaves the camera in place, so aim and hits stay as they would be; it
    /// draws from the effects random stream.
    void ShakeView(float seconds, float strength);
    void update() override;

  private:
    float shake_left_ = 0, shake_time_ = 0, shake_strength_ = 0;
};
