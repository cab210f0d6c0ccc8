#pragma once
#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace bh {

/// Draws a sprite at its object's transform (position, z rotation, lossy scale), tinted by `color`.
/// Lower sorting layers draw first, then lower orders within a layer, then older renderers.
class SpriteRenderer final : public Component, public Tinted {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s) : sprite(std::move(s)) {}

    SpriteRef sprite;
    bool flip_x = false;
    bool flip_y = false;
    int sorting_layer = 0;
    int order_in_layer = 0;
};

}  // namespace bh
