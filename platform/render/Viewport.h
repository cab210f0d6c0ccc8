#pragma once
#include "platform/core/Math.h"
#include "platform/render/Reference.h"

namespace bh {

/// Where the 16:9 reference screen lands inside a drawable surface: the largest centred rectangle of
/// that aspect, with bars on the other two sides.
struct Viewport {
    int x = 0, y = 0;
    int w = kReferenceWidth, h = kReferenceHeight;
    /// Drawable pixels per reference pixel.
    float scale = 1;

    /// Drawable pixels to reference pixels (may fall outside 0..1280 x 0..720 on the bars).
    Vec2 to_reference(Vec2 drawable) const { return {(drawable.x - x) / scale, (drawable.y - y) / scale}; }
    Vec2 to_drawable(Vec2 reference) const { return {x + reference.x * scale, y + reference.y * scale}; }
};

/// The letterboxed viewport of a drawable surface of the given size in pixels.
Viewport letterbox(int drawable_width, int drawable_height);

}  // namespace bh
