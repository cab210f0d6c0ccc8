#include "content/views/ParallaxLayer.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace content {

void ParallaxLayer::update() {
    const bh::Camera* cam = bh::Camera::main(world());
    if (!cam || tiles.empty() || columns <= 0 || tile <= 0) return;
    const bh::Vec3 c = cam->transform().position();
    // The pattern's origin moves with the camera by (1 - depth), so on screen it drifts at depth.
    const bh::Vec2 origin{c.x * (1.0f - depth), c.y * (1.0f - depth)};
    const int rows = static_cast<int>(tiles.size()) / columns;
    // The first tile starts at or left of the view's edge (and under its bottom), so the columns and
    // rows the screen allots (the view's width in tiles plus two) always reach the far edges.
    const float left = c.x - cam->half_width();
    const float bottom = c.y - cam->orthographic_size;
    const float first_x = origin.x + std::floor((left - origin.x) / tile) * tile;
    const float first_y = origin.y + std::floor((bottom - origin.y) / tile) * tile;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]) continue;
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        if (row >= rows) break;
        tiles[i]->transform().set_position(
            {first_x + col * tile + tile * 0.5f, first_y + row * tile + tile * 0.5f, 0});
    }
}

}  // namespace content
