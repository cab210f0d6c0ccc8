#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bh {
class Button;
class World;
}  // namespace bh

namespace content {

/// Palette of the art, for texts and flat UI shapes.
namespace colour {
inline constexpr bh::Color outline = bh::Color::rgb8(0x3b, 0x24, 0x18);
inline constexpr bh::Color cream = bh::Color::rgb8(0xff, 0xf3, 0xd6);
inline constexpr bh::Color gold = bh::Color::rgb8(0xff, 0xcc, 0x33);
inline constexpr bh::Color red = bh::Color::rgb8(0xd8, 0x43, 0x3a);
inline constexpr bh::Color dark_red = bh::Color::rgb8(0x8e, 0x2b, 0x22);
inline constexpr bh::Color teal = bh::Color::rgb8(0x3a, 0x8f, 0x95);
inline constexpr bh::Color shadow = bh::Color(0.23f, 0.14f, 0.09f, 0.85f);
}  // namespace colour

/// A child with a rect transform placed by anchors, pivot, position and size (canvas pixels, y down).
bh::GameObject& ui_child(bh::GameObject& parent, const std::string& name, bh::Vec2 anchor_min, bh::Vec2 anchor_max,
                         bh::Vec2 pivot, bh::Vec2 pos, bh::Vec2 size);
/// A child rect centred on a point of its parent's rect, given in pixels from the parent's top left.
bh::GameObject& ui_at(bh::GameObject& parent, const std::string& name, bh::Vec2 centre, bh::Vec2 size);
/// A child that fills its parent.
bh::GameObject& ui_fill(bh::GameObject& parent, const std::string& name);
bh::Image& add_image(bh::GameObject& o, const std::string& art, bh::Color tint = {});
bh::Text& add_text(bh::GameObject& o, const std::string& text, int size, bh::Color colour,
                   bh::TextAnchor align = bh::TextAnchor::MiddleCenter);

/// A screen canvas of the 1280x720 reference size, drawn by `order` among the screen canvases.
bh::GameObject& screen_canvas(bh::World& world, const std::string& name, int order);
/// Makes `o` a button from the art with a label on its face (its text at "Label/Text").
bh::Button& art_button(bh::GameObject& o, const std::string& label, int size);

/// Draws a dark copy of a text a few pixels lower and to the right, under it, so light texts stay
/// readable on the sky and the ground alike. It sits on the parent of the text's object, whose
/// rect is the same as the text's but for the offset; it follows the text's words, size and alpha.
class TextShadow : public bh::Text {
public:
    bh::Ref<bh::Text> source;
    /// The shadow's own alpha, multiplied by the text's.
    float alpha = colour::shadow.a;
    void draw(bh::DrawContext& ctx, const bh::Rect& screen, float scale) override;
};

/// Adds a text with its shadow: the shadow on `holder`, the text on a new child of it offset up
/// and left by `offset` pixels. Returns the text.
bh::Text& add_shadowed_text(bh::GameObject& holder, const std::string& name, const std::string& text, int size,
                            bh::Color colour, float offset = 3, bh::TextAnchor align = bh::TextAnchor::MiddleCenter,
                            bh::Color shadow_colour = colour::shadow);

}  // namespace content
