#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

/// Price of the next STR or column level in its short form, "MAX" at the top level; tinted while
/// it cannot be paid, and the button's pictures dimmed with it, so a level out of reach looks it
/// before the tap that does nothing. The text is made again only when the price changes.
class UpgradePriceLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> price;
    /// The button's face, icon and coin: drawn darker while the coins are short.
    std::vector<bh::Ref<bh::Image>> dimmed;
    bool castle = false;
    static constexpr bh::Color kDimmed{0.62f, 0.6f, 0.58f, 0.85f};
    void update() override;

  private:
    bool shown_ = false;
    std::optional<double> shown_price_;  // none while it says "MAX"
};

}  // namespace content
