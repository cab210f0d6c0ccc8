/*
 * Turns art names into SVG paths and into sprites.
 */
#include "content/Art.h"

#include "platform/core/Install.h"

namespace content {

std::string art_path(const std::string& name) {
    return (bh::content_dir() / "art" / (name + ".svg")).string();
}

bh::SpriteRef art_sprite(const std::string& name, bh::Vec2 size_px, bh::Vec2 pivot_px, float scale) {
    // Flips y: a pivot at (32, 64) in a 64 by 64 file becomes (0.5, 0), its bottom middle.
    bh::Vec2 pivot{pivot_px.x / size_px.x, 1.0f - pivot_px.y / size_px.y};
    return bh::make_sprite(art_path(name), kScreenPixelsPerUnit / scale, pivot);
}

bh::SpriteRef ui_sprite(const std::string& name) {
    return bh::make_sprite(art_path(name));
}

}  // namespace content
