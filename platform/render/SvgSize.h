#pragma once
#include <optional>
#include <string_view>

namespace bh {

/// A picture's size in pixels.
struct PixelSize {
    int w = 0, h = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

/// The size an SVG declares in its root element: `width` and `height` in pixels (plain or "px"),
/// each taken from the `viewBox` where it is missing. Empty when the file declares it in a way
/// read only by a full parse (other units, percentages, fractions, nothing at all), so the caller
/// can fall back to decoding the picture.
std::optional<PixelSize> svg_declared_size(std::string_view svg);

}  // namespace bh
