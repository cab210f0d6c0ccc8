/*
 * Copies the source text's look at every draw, then draws itself either once or as eight copies
 * forming an outline.
 */
#include "content/views/TextShadow.h"

namespace content {

void TextShadow::draw(bh::DrawContext& ctx, const bh::Rect& screen, float scale) {
    if (bh::Text* s = source.get()) {
        text = s->text;
        font_size = s->font_size;
        alignment = s->alignment;
        color.a = alpha * s->color.a;
    }
    if (!outline) return bh::Text::draw(ctx, screen, scale);
    const float r = offset * scale;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            bh::Rect at = screen;
            // dx - 1 runs from -2 to 0, so the ring is centred one offset back, on the text
            // itself.
            at.x += (static_cast<float>(dx) - 1) * r;
            at.y += (static_cast<float>(dy) - 1) * r;
            bh::Text::draw(ctx, at, scale);
        }
}

}  // namespace content
