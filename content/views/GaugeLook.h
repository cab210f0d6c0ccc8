#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace content {

/// Shows the archer's charge gauge only while there is some charge.
class GaugeLook : public bh::Component {
  public:
    bh::Ref<bh::Image> fill;
    void update() override;
};

}  // namespace content
