/*
 * Makes outside text fit for a one-line message: excerpt copies printable ASCII and the sequences
 * utf8_length accepts, and escapes other bytes.
 */
#include "platform/core/Excerpt.h"

#include <cstdio>

namespace bh {

namespace {

/// Length of the UTF-8 sequence starting at text[i], or 0 if none starts there.
size_t utf8_length(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut short by the end of the text counts as none, which also keeps the loop in
    // bounds.
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string excerpt(std::string_view text, size_t max_chars) {
    std::string out;
    size_t chars = 0, i = 0;
    while (i < text.size() && chars < max_chars) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t n = b >= 0x20 && b < 0x7F ? 1 : b >= 0x80 ? utf8_length(text, i) : 0;
        if (n > 0) {
            out.append(text.substr(i, n));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
            // A broken sequence is escaped byte by byte, each counting as one character though it
            // writes four.
            n = 1;
        }
        i += n;
        ++chars;
    }
    // Text of exactly max_chars characters gets no dots.
    if (i < text.size()) out += "...";
    return out;
}

std::string quoted_excerpt(std::string_view text, size_t max_chars) {
    return "\"" + excerpt(text, max_chars) + "\"";
}

}  // namespace bh
