#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The basketball step being played and the ball's distance from the hoop ("STEP 2   4.4 m").
class BasketDistanceLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    /// The middle of the hoop, in world x.
    float hoop_x = 0;
    void update() override;
    /// A distance in world units as metres with one decimal.
    static std::string metres(float distance);

  private:
    // Written again only when the step, the distance or the text changes.
    const bh::Text* shown_text_ = nullptr;
    int shown_step_ = -1;
    float shown_distance_ = -1;
};

/// The farthest distance a basket was scored from in this run, for the before-start screen.
class BasketBestLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    float hoop_x = 0;
    void update() override;
    /// Kept for the run, across visits of the screen; the save file has no place for it.
    static inline float best_distance = 0;

  private:
    const bh::Text* shown_text_ = nullptr;
    float shown_best_ = -1;  // distances are never negative, so the first frame writes
};

}  // namespace content
