#pragma once

namespace bh {

/// A rectangle in reference pixels of the 1280x720 screen, origin top left, y down, as the
/// platform overlays (ads, store) give their buttons.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace bh
