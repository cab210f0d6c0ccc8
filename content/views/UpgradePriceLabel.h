#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// Price of the next STR or column level in its short form, "MAX" at the top level; tinted while
/// it cannot be paid. The text is made again only when the price changes.
class UpgradePriceLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> price;
    bool castle = false;
    void update() override;

  private:
    bool shown_ = false;
    std::optional<double> shown_price_;  // none while it says "MAX"
};

}  // namespace content
