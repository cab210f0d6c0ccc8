#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

class Shop_Buywindow;

namespace content {

/// Makes plain which bow the confirmation window offers: its name and picture on the window, and,
/// as the window opens, its card brought to the middle of the carousel, so the info panel that
/// follows the centred card shows the same bow.
class OfferedBowView : public bh::Component {
  public:
    bh::Ref<Shop_Buywindow> window;
    bh::Ref<bh::Text> name;
    bh::Ref<bh::Image> picture;
    bh::Ref<bh::ScrollView> carousel;
    /// The carousel's cards by bow number.
    std::vector<bh::Ref<bh::RectTransform>> cards;

    void on_enable() override;
    void update() override;

  private:
    void show(int bow);
    void centre(int bow);

    int shown_ = -1;
};

}  // namespace content
