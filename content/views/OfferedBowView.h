#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Shop_Buywindow;

namespace content {

class CarouselCentre;

/// One value of the bow in use beside the same value of the bow on offer.
struct ComparedValue {
    bh::Ref<bh::Text> in_use, offered;
};

/// Makes plain which bow the confirmation window offers and what buying it changes: its name and
/// picture on the window, its tension and speed beside those of the bow in use (a purchase equips
/// the bow, so a weaker one must look weaker before the tap), and, as the window opens, its card
/// brought to the middle of the carousel, so the info panel shows the same bow.
class OfferedBowView : public bh::Component {
  public:
    bh::Ref<Shop_Buywindow> window;
    bh::Ref<bh::Text> name;
    bh::Ref<bh::Image> picture;
    /// The offered value is tinted by whether it is better or worse than the one in use.
    ComparedValue tension, speed;
    bh::Ref<CarouselCentre> centre;

    void on_enable() override;
    void update() override;

  private:
    void show(int bow);

    int shown_ = -1;
};

}  // namespace content
