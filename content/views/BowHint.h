#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content {

/// Whether this run has seen the first hit of a new record; kept on the world, so it outlives the
/// screens of one run.
struct BowHintSeen {
    bool hit = false;
};

/// The bow lesson of a new record: over a battle, a hand shows "drag back, hold, release" again
/// and again until the first arrow hits a monster. A record counts as new while it is on the first
/// stage with no STR EXP earned yet. Only looks on, so the battle runs as without it.
class BowHint : public bh::Component {
  public:
    /// What shows and hides: the hand, the press marker and the words.
    bh::Ref<bh::GameObject> body;
    bh::Ref<bh::RectTransform> hand;
    bh::Ref<bh::Image> hand_image;
    bh::Ref<bh::Image> marker;
    /// Where the hand presses and how far it draws back, canvas pixels.
    bh::Vec2 press{};
    bh::Vec2 pull{-150, 90};

    void update() override;
    /// The lesson shows at all: a battle of a new record that has had no hit yet.
    bool wanted();

  private:
    void animate();
    float t_ = 0;
};

}  // namespace content
