#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

class CarouselCentre;

/// After a purchase equips the new bow, offers the bow it replaced back in one tap, in the info
/// panel where the price stood (a bought bow has none). It goes once the player picks a bow
/// themselves or looks at another one.
class PreviousBowButton : public bh::Component {
  public:
    /// The object shown while the offer stands; it carries the button that calls `take`.
    bh::Ref<bh::GameObject> offer;
    bh::Ref<bh::Text> label;
    bh::Ref<CarouselCentre> centre;

    void on_enable() override;
    void update() override;
    /// Selects the previous bow again and brings its card to the middle.
    void take();

  private:
    int32_t in_use_ = -1;
    size_t owned_ = 0;
    int32_t previous_ = -1;
    int32_t last_display_ = -1;
};

}  // namespace content
