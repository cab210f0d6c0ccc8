#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"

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
};
