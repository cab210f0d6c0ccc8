#pragma once
#include <string>

#include "content/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bh {
class Button;
class World;
}  // namespace bh

namespace content {

/// A child with a rect transform placed by anchors, pivot, position and size (canvas pixels, y down).
/// Left out, the anchors sit on the parent's top left and the pivot in the child's middle.
struct UiDef {
    std::string name{};
    bh::Vec2 anchor_min{0, 0};
    bh::Vec2 anchor_max{0, 0};
    bh::Vec2 pivot{0.5f, 0.5f};
    bh::Vec2 pos{0, 0};
    bh::Vec2 size{0, 0};
};

/// A text component's words and looks.
struct TextDef {
    std::string text{};
    int size = 24;
    bh::Color colour = colour::cream;
    bh::TextAnchor align = bh::TextAnchor::MiddleCenter;
};

/// A text with its shadow: the text on a child called `name`, moved up and left by `offset` pixels
/// from the shadow under it.
struct ShadowedTextDef {
    std::string name = "Text";
    std::string text{};
    int size = 24;
    bh::Color colour = colour::cream;
    float offset = 3;
    bh::TextAnchor align = bh::TextAnchor::MiddleCenter;
    bh::Color shadow = colour::shadow;
};

/// What art_button made: the button, and the text on its face.
struct ArtButton {
    bh::Ref<bh::Button> button{};
    bh::Ref<bh::Text> label{};
};

bh::GameObject& ui_child(bh::GameObject& parent, const UiDef& def);
/// A child rect centred on a point of its parent's rect, given in pixels from the parent's top left.
bh::GameObject& ui_at(bh::GameObject& parent, const std::string& name, bh::Vec2 centre, bh::Vec2 size);
/// A child that fills its parent.
bh::GameObject& ui_fill(bh::GameObject& parent, const std::string& name);
bh::Image& add_image(bh::GameObject& o, const std::string& art, bh::Color tint = {});
bh::Text& add_text(bh::GameObject& o, const TextDef& def);

/// A window's layer over the whole of `parent`: it dims what lies under it and, while shown, takes
/// every press, so a tap beside the window reaches nothing under it.
bh::GameObject& modal_layer(bh::GameObject& parent, const std::string& name, float dim);

/// A screen canvas of the 1280x720 reference size, drawn by `order` among the screen canvases.
bh::GameObject& screen_canvas(bh::World& world, const std::string& name, int order);
/// Makes `o` a button from the art with a shadowed label on its face (its text at "Label/Text").
ArtButton art_button(bh::GameObject& o, const std::string& label, int size);

/// Adds a text with its shadow: the shadow on `holder`, the text on a new child of it. Returns the text.
bh::Text& add_shadowed_text(bh::GameObject& holder, const ShadowedTextDef& def);

}  // namespace content
