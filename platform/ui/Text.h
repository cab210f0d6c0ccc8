#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace bh {

/// A UTF-8 text in its rect, in a face that covers Hangul and Latin letters.
class Text : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string t, int size = 14) : text(std::move(t)), font_size(size) {}

    std::string text;
    /// Height of the font in canvas pixels.
    int font_size = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void draw(DrawContext& ctx, const Rect& screen, float scale) override {
        ctx.text(text, static_cast<float>(font_size) * scale, drawn_color(), screen, alignment);
    }
};

}  // namespace bh
