#pragma once
#include "game/combat/Column_Script.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

/// Shows the cracked column once half of its HP is gone.
class ColumnLook : public bh::Component {
  public:
    bh::Ref<Column_Script> column;
    bh::Ref<bh::SpriteRenderer> renderer;
    bh::SpriteRef whole{}, cracked{};
    void update() override;
};

}  // namespace content
