#include "content/views/TextShadow.h"

namespace content {

void TextShadow::draw(bh::DrawContext& ctx, const bh::Rect& screen, float scale) {
    if (bh::Text* s = source.get()) {
        text = s->text;
        font_size = s->font_size;
        alignment = s->alignment;
        color.a = alpha * s->color.a;
    }
    bh::Text::draw(ctx, screen, scale);
}

}  // namespace content
