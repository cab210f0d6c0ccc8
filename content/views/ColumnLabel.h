#pragma once
#include <cstdint>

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

  private:
    // What the text was last written from: it is formatted again only when one of these changes.
    struct Shown {
        const bh::Text* text = nullptr;
        int32_t level = 0, hp = 0, total = 0;
        bool fighting = false;  // shows the HP left out of the total
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

}  // namespace content
