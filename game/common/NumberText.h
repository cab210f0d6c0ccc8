#pragma once
#include <string>

/// Plain decimal texts for coins and tensions, and the short text of a price.
namespace game_common {

/// A float as decimal text of up to seven significant digits; a whole value prints without a point.
std::string float_text(float value);
/// A double the same way with up to fifteen digits, so whole coin amounts print as plain digits.
std::string double_text(double value);

/// The letters of the `group`th power of one thousand: "a" for ones, "b" thousands, ... "z", then
/// "za", "zb", ... and "zza" after "zz".
std::string thousands_suffix(int group);

/// A price in the letter-suffixed form the damage texts use (b thousands, c millions, ... z, then
/// za, zb, ...): 999, 1b, 13b, 3k, so that no price outgrows its label. It always rounds up to the
/// next whole coin and the next whole unit of its letter, so the amount shown is never less than
/// the coins a purchase takes; a price that rounds up to 1000 of a letter shows as 1 of the next.
/// Zero and less show as "0"; a value that is not a number or infinite shows as "?".
std::string price_text(double price);

}  // namespace game_common
