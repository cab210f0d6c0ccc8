#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// A coin pack's price as the store lists it, once the store has answered; a dash before that and
/// when it cannot sell, since the pack cannot be bought then.
class StorePriceLabel : public bh::Component {
  public:
    std::string product_id;
    bh::Ref<bh::Text> price;
    /// On enabling as well, so the window's first frame shows the price.
    void on_enable() override { update(); }
    void update() override;
};

}  // namespace content
