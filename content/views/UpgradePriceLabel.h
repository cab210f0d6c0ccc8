#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// Price of the next STR or column level, "MAX" at the top level; tinted while it cannot be paid.
class UpgradePriceLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> price;
    bool castle = false;
    void update() override;
};

}  // namespace content
