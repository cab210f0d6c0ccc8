#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The stage number over the tap-to-start layer ("STAGE 1" for stage 0).
class StageLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    void update() override;
};

}  // namespace content
