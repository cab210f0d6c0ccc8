#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The column's level and HP on the HUD's board: the HP left during a battle, else the HP the
/// next battle starts with, so a bought level shows at once.
class ColumnLabel : public bh::Component {
  public:
    bh::Ref<bh::Text> text;
    void update() override;
};

}  // namespace content
