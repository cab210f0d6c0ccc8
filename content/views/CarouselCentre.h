#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace content {

/// Brings a bow's card to the middle of the shop's carousel: the bow in use as the shop opens,
/// and every card the player taps, so the info panel, which follows the centred card, always
/// describes the bow just touched.
class CarouselCentre : public bh::Component {
  public:
    bh::Ref<bh::ScrollView> carousel;
    /// The carousel's cards by bow number.
    std::vector<bh::Ref<bh::RectTransform>> cards;
    /// The share of the way left that a glide covers in one second.
    float glide_rate = 0.99999f;

    /// Glides the card of `bow` to the middle; a drag by the player takes over from it.
    void bring(int bow);
    /// Puts the card of `bow` in the middle at once.
    void jump(int bow);
    /// The card of the bow in use goes to the middle on the first frame the cards are laid out.
    void on_enable() override;
    void update() override;

  private:
    std::optional<float> offset_of(int bow) const;
    std::optional<int> opening_;
    std::optional<int> gliding_to_;
};

}  // namespace content
