#pragma once
#include <string>

/// Plain decimal texts for coins, prices and tensions (damage has its letter-suffixed form).
namespace game_common {

/// A float as decimal text of up to seven significant digits; a whole value prints without a point.
std::string float_text(float value);
/// A double the same way with up to fifteen digits, so whole coin amounts print as plain digits.
std::string double_text(double value);

}  // namespace game_common
