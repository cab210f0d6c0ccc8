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
        const float size = static_cast<float>(font_size) * scale;
        ctx.text(text, size, drawn_color(), screen, alignment, resizing(size));
    }

  private:
    // A text whose size changed in its last few draws is being animated (a pulse, a burst); one
    // that kept its size this long is at rest and is drawn exactly at it.
    static constexpr int kSettleDraws = 30;
    float drawn_size_ = -1;
    int draws_at_size_ = kSettleDraws;
    bool resizing(float size) {
        if (drawn_size_ >= 0 && size != drawn_size_)
            draws_at_size_ = 0;
        else if (draws_at_size_ < kSettleDraws)
            ++draws_at_size_;
        drawn_size_ = size;
        return draws_at_size_ < kSettleDraws;
    }
};

}  // namespace bh
