#pragma once
#include <cstdint>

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

  private:
    // Written again only when the stage or a text changes.
    const bh::Text* shown_text_ = nullptr;
    const bh::Text* shown_cleared_ = nullptr;
    int32_t shown_stage_ = -1;
};

}  // namespace content
