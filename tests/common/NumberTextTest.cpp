// The short price text: the letters the damage texts use, always rounded up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/common/NumberText.h"

namespace {

using game_common::price_text;

/// The amount a price text stands for: its digits times one thousand to the power of its letters.
double amount_of(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    const double units = std::stod(text.substr(0, digits));
    const std::string letters = text.substr(digits);
    if (letters.empty()) return units;
    const int group = 26 * static_cast<int>(letters.size() - 1) + (letters.back() - 'a');
    return units * std::pow(10.0, 3.0 * group);
}

TEST(PriceText, RoundsUpIntoTheDamageTextsLetters) {
    struct Case {
        double price;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {0.2, "1"},  // a part of a coin still takes a whole one
        {40.5, "41"},
        {999, "999"},
        {999.2, "1b"},  // 1000 coins, which is one thousand
        {1000, "1b"},
        {1001, "2b"},
        {12345, "13b"},
        {999000, "999b"},
        {999001, "1c"},  // 1000b would be four digits: one of the next letter covers it
        {1e6, "1c"},
        {2e9, "2d"},  // an exact multiple stays exact
        {2e9 + 1, "3d"},
        {1e30, "1k"},
        {2.872e30, "3k"},
        {1e75, "1z"},
        {1e78, "1za"},
        {1e153, "1zz"},
        {1e156, "1zza"},
        {1.7e308, "170zzzy"},
        {-5, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "?"},
        {std::numeric_limits<double>::infinity(), "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(price_text(c.price), c.text) << c.price;
}

TEST(PriceText, NeverShowsLessThanThePriceNorMuchMoreAndStaysShort) {
    // Every power of ten a double holds, just on it, a hair above and a half unit above; the text
    // must cover the price, stay within about twice it, and keep to three digits and its letters.
    for (int e = 0; e <= 307; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 2 * p), p * 1.5, p * 9.999, p * 999.99}) {
            if (!std::isfinite(v)) continue;
            const std::string text = price_text(v);
            SCOPED_TRACE(std::to_string(v) + " -> " + text);
            EXPECT_GE(amount_of(text), v);
            EXPECT_LE(amount_of(text), 2 * v + 1);
            size_t digits = text.find_first_not_of("0123456789");
            EXPECT_LE(digits == std::string::npos ? text.size() : digits, 3u);
        }
    }
}

}  // namespace
