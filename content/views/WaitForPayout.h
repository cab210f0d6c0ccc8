#pragma once
#include "game/battle/victoryscript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace content {

/// The continue button of the result panel shows that it waits for the payout.
class WaitForPayout : public bh::Component {
  public:
    bh::Ref<victoryscript> panel;
    bh::Ref<bh::Button> button;
    void update() override;
};

}  // namespace content
