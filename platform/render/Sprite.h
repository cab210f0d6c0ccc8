#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace bh {

/// A picture from an SVG (or PNG) file. The renderer loads it on first draw, rasterises it at the size
/// it is drawn and caches it by path; many renderers may share one sprite.
struct Sprite {
    std::string path;
    /// How many of the picture's own pixels make one world unit.
    float pixels_per_unit = 100;
    /// The point the object's position sits on, (0, 0) bottom left to (1, 1) top right.
    Vec2 pivot{0.5f, 0.5f};
};

using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef make_sprite(std::string path, float pixels_per_unit = 100, Vec2 pivot = {0.5f, 0.5f}) {
    return std::make_shared<const Sprite>(Sprite{std::move(path), pixels_per_unit, pivot});
}

}  // namespace bh
