#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

/// The result panel's ribbon follows the outcome title the panel writes.
class BannerLook : public bh::Component {
  public:
    bh::Ref<bh::Text> title;
    bh::Ref<bh::Image> banner;
    bh::SpriteRef victory, defeat;
    void update() override;
};

}  // namespace content
