/*
 * Builds canvas objects from code: each helper creates or dresses a game object and hands back
 * what the caller goes on to fill in. Child rects all come from ui_child, so ui_at, ui_fill and
 * modal_layer only choose its settings, while screen_canvas makes an object with no parent to hang
 * them under. Text and images are added afterwards to an object that exists already.
 */
#include "content/templates/UiBits.h"

#include "content/Art.h"
#include "content/views/TextShadow.h"
#include "platform/core/World.h"
#include "platform/render/Reference.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace content {

bh::GameObject& ui_child(bh::GameObject& parent, const UiDef& def) {
    auto& o = parent.world().create_object(def.name, &parent.transform());
    auto& rt = o.add_component<bh::RectTransform>();
    rt.set_anchor_min(def.anchor_min);
    rt.set_anchor_max(def.anchor_max);
    rt.set_pivot(def.pivot);
    rt.set_anchored_position(def.pos);
    rt.set_size_delta(def.size);
    return o;
}

bh::GameObject& ui_at(bh::GameObject& parent, const std::string& name, bh::Vec2 centre, bh::Vec2 size) {
    return ui_child(parent, {.name = name, .pos = centre, .size = size});
}

bh::GameObject& ui_fill(bh::GameObject& parent, const std::string& name) {
    // Anchors from corner to corner with a zero size delta make the rect follow its parent's size.
    return ui_child(parent, {.name = name, .anchor_max = {1, 1}});
}

bh::GameObject& modal_layer(bh::GameObject& parent, const std::string& name, float dim) {
    auto& layer = ui_fill(parent, name);
    // ui_fill has always added a rect transform, so the pointer needs no check.
    layer.get_component<bh::RectTransform>()->modal = true;
    add_image(layer, "", bh::Color(0, 0, 0, dim));
    return layer;
}

bh::GameObject& screen_canvas(bh::World& world, const std::string& name, int order) {
    auto& o = world.create_object(name);
    o.add_component<bh::Canvas>().set_sort_order(order);
    o.add_component<bh::RectTransform>().set_size_delta(
        {static_cast<float>(bh::kReferenceWidth), static_cast<float>(bh::kReferenceHeight)});
    return o;
}

ArtButton art_button(bh::GameObject& o, const std::string& label, int size) {
    add_image(o, "button");
    auto& b = o.add_component<bh::Button>();
    // The label spans the top 88% of the button: on one 100 pixels high its text centres at 44,
    // not 50.
    auto& face = ui_child(o, {.name = "Label", .anchor_max = {1, 0.88f}});
    auto& text = add_shadowed_text(face, {.text = label, .size = size, .colour = colour::cream, .offset = 2});
    return {.button = &b, .label = &text};
}

bh::Image& add_image(bh::GameObject& o, const std::string& art, bh::Color tint) {
    auto& img = o.add_component<bh::Image>();
    // With no art name the image keeps its default sprite and only the tint is set.
    if (!art.empty()) img.sprite = ui_sprite(art);
    img.color = tint;
    return img;
}

bh::Text& add_text(bh::GameObject& o, const TextDef& def) {
    auto& t = o.add_component<bh::Text>(def.text, def.size);
    t.color = def.colour;
    t.alignment = def.align;
    return t;
}

bh::Text& add_shadowed_text(bh::GameObject& holder, const ShadowedTextDef& def) {
    auto& shadow = holder.add_component<TextShadow>();
    shadow.color = def.shadow;
    shadow.alpha = def.shadow.a;
    shadow.offset = def.offset;
    // With y running down, a negative offset on both axes lifts the text up and left of the
    // shadow.
    auto& o = ui_child(holder, {.name = def.name, .anchor_max = {1, 1}, .pos = {-def.offset, -def.offset}});
    auto& t = add_text(o, {.text = def.text, .size = def.size, .colour = def.colour, .align = def.align});
    // The link is set only now because the text did not exist when the shadow was added; both take
    // their words, size and alignment from the same def.
    shadow.source = &t;
    shadow.text = def.text;
    shadow.font_size = def.size;
    shadow.alignment = def.align;
    return t;
}

}  // namespace content
