/*
 * Fits the reference screen to a surface by the smaller axis scale and centres it.
 */
#include "platform/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace bh {

Viewport letterbox(int drawable_width, int drawable_height) {
    Viewport v;
    if (drawable_width <= 0 || drawable_height <= 0) return v;
    float sx = static_cast<float>(drawable_width) / kReferenceWidth;
    float sy = static_cast<float>(drawable_height) / kReferenceHeight;
    // At 1920x1200 the scales are 1.5 and 1.667; taking 1.5 gives 1920x1080 with y = 60.
    v.scale = std::min(sx, sy);
    v.w = std::min(drawable_width, static_cast<int>(std::lround(kReferenceWidth * v.scale)));
    v.h = std::min(drawable_height, static_cast<int>(std::lround(kReferenceHeight * v.scale)));
    v.x = (drawable_width - v.w) / 2;
    v.y = (drawable_height - v.h) / 2;
    return v;
}

}  // namespace bh
