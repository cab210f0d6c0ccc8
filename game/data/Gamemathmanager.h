#pragma once
#include <array>
#include <string>

/// Short text for amounts that span hundreds of orders of magnitude: at most four digits and
/// letters for powers of one thousand (b thousands, c millions, ... z, then za, zb, ... zz, zza).
class Gamemathmanager {
  public:
    /// "a" to "z".
    static const std::array<std::string, 26> alphabetstr;

    /// The mantissa is rounded up. Each step runs at the float or double width the screens were
    /// balanced against, since the widths decide the text near every power of one thousand.
    static std::string Numberto_alphanumber(double num);
};
