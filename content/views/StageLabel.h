#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The stage number over the tap-to-start layer ("STAGE 1" for stage 0), and under it how many
/// stages are behind the player: the number the HUD's board shows as "stage: 0".
class StageLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    bh::Ref<bh::Text> cleared;
    void update() override;
};

}  // namespace content
