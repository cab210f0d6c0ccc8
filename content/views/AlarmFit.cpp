/*
 * Estimates how many lines a message wraps to, then sizes its band once to hold them. The update
 * waits for words, shrinks the font while the estimate exceeds the line limit, and finally raises
 * the band's height if needed. Widths are rough factors of the font size, not measured glyphs.
 */
#include "content/views/AlarmFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"

namespace content {

namespace {

/// The width of one code point in ems, and the next position in the text.
float glyph_em(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Strips the UTF-8 length bits from the lead byte; the loop then adds six bits per following
    // byte. EA B0 80 gives 0xA, 0x2B0, then 0xAC00, which counts as one em.
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // May step past the end when the last character is cut short; the callers' bounds tests then
    // stop.
    i += len;
    return cp >= 0x1100 ? 1.0f : 0.55f;
}

}  // namespace

int estimated_lines(std::string_view text, int size, float width) {
    if (text.empty() || size <= 0 || width <= 0) return 1;
    // Word by word, as the drawing wraps: a word that does not fit goes to the next line.
    int lines = 1;
    float line = 0;
    const float space = 0.3f * static_cast<float>(size);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        float word = 0;
        while (i < text.size() && text[i] != ' ') word += glyph_em(text, i) * static_cast<float>(size);
        // Only spaces were left, so they add no line.
        if (word == 0) break;
        const float need = line > 0 ? line + space + word : word;
        // A word at the start of a line is taken even when too wide, and split below.
        if (need <= width || line == 0) {
            line = need;
        } else {
            ++lines;
            line = word;
        }
        // In a box 100 wide, a word of 250 adds floor(249 / 100) = 2 lines and leaves 50 on the
        // last.
        lines += static_cast<int>(std::floor(std::max(0.0f, line - 1) / width));  // a word wider than the box
        line = std::fmod(line, width);
    }
    return lines;
}

void AlarmFit::update() {
    if (fitted_ || !text || text->text.empty()) return;
    // Set before the rects are looked up, so the fit is tried once and later words do not change
    // it.
    fitted_ = true;
    auto* band = get_component<bh::RectTransform>();
    auto* box = text->get_component<bh::RectTransform>();
    if (!band || !box) return;
    // The sum is the text's width when its anchors span the band: 900 with an inset of -40 gives
    // 860.
    const float width = band->size_delta().x + box->size_delta().x;
    int lines = estimated_lines(text->text, text->font_size, width);
    while (lines > max_lines && text->font_size > 20) {
        text->font_size -= 4;
        lines = estimated_lines(text->text, text->font_size, width);
    }
    // Three lines at size 40 need 3 * 40 * 1.3 + 24 = 180 pixels; a band already taller keeps its
    // height.
    const float needed = static_cast<float>(lines) * static_cast<float>(text->font_size) * 1.3f + 24;
    bh::Vec2 size = band->size_delta();
    size.y = std::max(size.y, needed);
    band->set_size_delta(size);
}

}  // namespace content
