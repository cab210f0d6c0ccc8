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

/// The farthest distance a basket was ever scored from, for the before-start screen, or that it
/// could not be kept.
class BasketBestLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    void update() override;

  private:
    const bh::Text* shown_text_ = nullptr;
    float shown_best_ = -1;  // distances are never negative, so the first frame writes
    bool shown_error_ = false;
};

}  // namespace content
