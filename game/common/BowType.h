#pragma once
#include <cstdint>

namespace game_common {

/// The bow kinds. Their values are the bow numbers that index every per-bow list and array.
enum class BowType : int32_t {
    woodenbow = 0,
    coolbow = 1,
    blackbow = 2,
    firebow = 3,
    bombbow = 4,
    thunderbow = 5
};

/// The bow number of a kind.
constexpr int32_t bow_number(BowType bow) {
    return static_cast<int32_t>(bow);
}
/// True when the bow number is that kind.
constexpr bool is_bow(int32_t bowNum, BowType bow) {
    return bowNum == bow_number(bow);
}

}  // namespace game_common
