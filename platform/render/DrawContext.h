#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/Viewport.h"

namespace bh {

/// A rectangle in reference pixels (or a canvas's own pixels), origin top left, y down.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

/// Where a text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A corner of a filled polygon: its place in reference pixels and its spot on the sprite (0..1, y down).
struct DrawVertex {
    Vec2 position;
    Vec2 uv;
};

/// Draws into the current frame in reference pixels; the renderer maps them onto its backend.
/// Handed to overlays (the UI) during a frame; not kept past it.
class DrawContext {
  public:
    /// A sprite stretched over `dest`, turned `angle_cw` degrees clockwise about `pivot` (pixels from
    /// the rect's top left). A null sprite draws a flat rectangle.
    void sprite(const Sprite* sprite, Rect dest, float angle_cw, Vec2 pivot, Color color, bool flip_x = false,
                bool flip_y = false);
    /// A convex polygon given as a fan (first vertex shared), textured by the sprite or flat.
    void polygon(const Sprite* sprite, const std::vector<DrawVertex>& fan, Color color);
    /// A UTF-8 text in a Hangul-capable face, `font_size` reference pixels high, wrapped to the box width.
    /// A text `resizing` from frame to frame (an animation) is rendered at size steps and drawn a
    /// little smaller, so its animation costs a few renders rather than one a frame.
    void text(std::string_view text, float font_size, Color color, Rect box, TextAnchor anchor,
              bool resizing = false);
    /// The sprite's own size in pixels; a picture that cannot be loaded counts as its placeholder's size.
    Vec2 sprite_pixels(const Sprite& sprite);
    const Viewport& viewport() const;

  private:
    friend class Renderer;
    struct Impl;
    explicit DrawContext(Impl& impl) : impl_(&impl) {}
    Impl* impl_;
};

}  // namespace bh
