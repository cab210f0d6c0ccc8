#pragma once
#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/DrawContext.h"

namespace bh {

/// A UI element that draws itself in its object's rect.
class Graphic : public Component, public Tinted {
  public:
    /// Draws into `screen` (reference pixels); `scale` is reference pixels per layout pixel.
    virtual void draw(DrawContext& ctx, const Rect& screen, float scale) = 0;
    /// A multiplier on `color` that a button sets for its pressed and disabled looks.
    Color state_tint;
    Color drawn_color() const { return color * state_tint; }
};

}  // namespace bh
