#pragma once
#include "content/Palette.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// Draws a dark copy of a text a few pixels lower and to the right, under it, so light texts stay
/// readable on the sky and the ground alike. It sits on the parent of the text's object, whose
/// rect is the same as the text's but for the offset; it follows the text's words, size and alpha.
class TextShadow : public bh::Text {
  public:
    bh::Ref<bh::Text> source;
    /// The shadow's own alpha, multiplied by the text's.
    float alpha = colour::shadow.a;
    /// Drawn all round the text instead of under one corner: an outline. `offset` is the text's
    /// offset from this rect, in canvas pixels, as add_shadowed_text placed it.
    bool outline = false;
    float offset = 0;
    void draw(bh::DrawContext& ctx, const bh::Rect& screen, float scale) override;
};

}  // namespace content
