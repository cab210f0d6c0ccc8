#include "game/common/NumberText.h"

#include <cmath>
#include <cstdio>

namespace game_common {

std::string thousands_suffix(int group) {
    return std::string(static_cast<size_t>(group / 26), 'z') + static_cast<char>('a' + group % 26);
}

namespace {

double thousands_power(int group) {
    return std::pow(10.0, 3.0 * group);
}

}  // namespace

std::string float_text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string double_text(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::string price_text(double price) {
    if (std::isnan(price) || std::isinf(price)) return "?";
    if (price <= 0) return "0";
    const double coins = std::ceil(price);
    if (coins < 1000) return std::to_string(static_cast<int>(coins));

    int group = 1;
    while (thousands_power(group + 1) <= coins) ++group;
    const double unit = thousands_power(group);
    // The quotient is rounded to the nearest double, so it may land a hair either side of a whole
    // unit: settle on the smallest count of units that still covers the price.
    double units = std::ceil(coins / unit);
    while (units * unit < coins) ++units;
    while (units > 1 && (units - 1) * unit >= coins) --units;
    if (units >= 1000) return "1" + thousands_suffix(group + 1);
    return std::to_string(static_cast<int>(units)) + thousands_suffix(group);
}

}  // namespace game_common
