#pragma once
#include <cstdint>

/// Game-wide constants that more than one screen pays out or counts with. GameManager carries them
/// under their own names as well.
namespace game_common {

/// Percent chance that a killed monster drops a coin.
inline constexpr int32_t coinprob = 40;
/// Coins for a watched rewarded ad.
inline constexpr int32_t adrewardcoin = 30;
/// Share of the battle's EXP paid after a defeat.
inline constexpr double expscaler_whendefeat = 0.7;
/// Seconds of cooldown after a rewarded ad.
inline constexpr int32_t rewardAdIntervaltime = 180;

}  // namespace game_common
