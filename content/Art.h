#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace content {

/// World units per screen pixel are fixed by the main camera: its view is 12 units high on the
/// 720-pixel reference screen, so 60 pixels make one unit. A sprite drawn at this density shows at
/// the native size its SVG was drawn for.
inline constexpr float kScreenPixelsPerUnit = 60.0f;

/// The path of an SVG in the art folder, by its name without extension ("coin").
std::string art_path(const std::string& name);

/// A sprite of the art folder whose pivot is given in the file's own pixels (origin top left,
/// y down, as the art notes give it) and that shows at `scale` of its native size in the world.
bh::SpriteRef art_sprite(const std::string& name, bh::Vec2 size_px, bh::Vec2 pivot_px, float scale = 1.0f);

/// A UI sprite (the UI stretches it over its rect, so only the path matters).
bh::SpriteRef ui_sprite(const std::string& name);

/// World offset of a point of a sprite file from the sprite's pivot, both in file pixels.
inline bh::Vec3 art_offset(bh::Vec2 point_px, bh::Vec2 pivot_px, float scale = 1.0f) {
    return {(point_px.x - pivot_px.x) * scale / kScreenPixelsPerUnit,
            (pivot_px.y - point_px.y) * scale / kScreenPixelsPerUnit, 0};
}

}  // namespace content
