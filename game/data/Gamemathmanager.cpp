/*
 * Shortens an amount through its base-ten logarithm: below 1000 the fraction is cut off, and from
 * there on the power of one thousand picks the letters and the remainder becomes a rounded-up
 * count.
 */
#include "game/data/Gamemathmanager.h"

#include <cmath>
#include <cstdint>

#include "game/common/NumberText.h"

const std::array<std::string, 26> Gamemathmanager::alphabetstr = [] {
    std::array<std::string, 26> letters;
    for (int i = 0; i < 26; ++i) letters[static_cast<size_t>(i)] = std::string(1, static_cast<char>('a' + i));
    return letters;
}();

std::string Gamemathmanager::Numberto_alphanumber(double num) {
    // No caller passes these; answer something readable instead of running into undefined casts.
    if (std::isnan(num)) return "0";
    if (num < 0) return "-" + Numberto_alphanumber(-num);
    if (std::isinf(num)) return "inf";

    // 1500 gives a = 3.176, b = 3 and so the letter b, then m = 0.176, p = 1.5 and the text 2b.
    // Zero gives minus infinity here and prints as 0.
    const float a = static_cast<float>(std::log10(num));
    if (a < 3.0f) return std::to_string(static_cast<int32_t>(num));

    const int32_t b = static_cast<int32_t>(a);
    const std::string suffix = game_common::thousands_suffix(b / 3);
    const float m = std::fmod(a, 3.0f);
    const float p = static_cast<float>(std::pow(10.0, static_cast<double>(m)));
    const int32_t n = static_cast<int32_t>(std::ceil(p));
    return std::to_string(n) + suffix;
}
