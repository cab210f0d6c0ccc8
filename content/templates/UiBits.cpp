#include "content/templates/UiBits.h"

#include "content/Art.h"
#include "platform/core/World.h"
#include "platform/render/Reference.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace content {

bh::GameObject& ui_child(bh::GameObject& parent, const std::string& name, bh::Vec2 anchor_min, bh::Vec2 anchor_max,
                         bh::Vec2 pivot, bh::Vec2 pos, bh::Vec2 size) {
    auto& o = parent.world().create_object(name, &parent.transform());
    auto& rt = o.add_component<bh::RectTransform>();
    rt.anchor_min = anchor_min;
    rt.anchor_max = anchor_max;
    rt.pivot = pivot;
    rt.anchored_position = pos;
    rt.size_delta = size;
    return o;
}

bh::GameObject& ui_at(bh::GameObject& parent, const std::string& name, bh::Vec2 centre, bh::Vec2 size) {
    return ui_child(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
}

bh::GameObject& ui_fill(bh::GameObject& parent, const std::string& name) {
    return ui_child(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

bh::GameObject& screen_canvas(bh::World& world, const std::string& name, int order) {
    auto& o = world.create_object(name);
    o.add_component<bh::Canvas>().sort_order = order;
    o.add_component<bh::RectTransform>().size_delta = {static_cast<float>(bh::kReferenceWidth),
                                                       static_cast<float>(bh::kReferenceHeight)};
    return o;
}

bh::Button& art_button(bh::GameObject& o, const std::string& label, int size) {
    add_image(o, "button");
    auto& b = o.add_component<bh::Button>();
    auto& face = ui_child(o, "Label", {0, 0}, {1, 0.88f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    add_shadowed_text(face, "Text", label, size, colour::cream, 2);
    return b;
}

bh::Image& add_image(bh::GameObject& o, const std::string& art, bh::Color tint) {
    auto& img = o.add_component<bh::Image>();
    if (!art.empty()) img.sprite = ui_sprite(art);
    img.color = tint;
    return img;
}

bh::Text& add_text(bh::GameObject& o, const std::string& text, int size, bh::Color colour, bh::TextAnchor align) {
    auto& t = o.add_component<bh::Text>(text, size);
    t.color = colour;
    t.alignment = align;
    return t;
}

void TextShadow::draw(bh::DrawContext& ctx, const bh::Rect& screen, float scale) {
    if (bh::Text* s = source.get()) {
        text = s->text;
        font_size = s->font_size;
        alignment = s->alignment;
        color.a = alpha * s->color.a;
    }
    bh::Text::draw(ctx, screen, scale);
}

bh::Text& add_shadowed_text(bh::GameObject& holder, const std::string& name, const std::string& text, int size,
                            bh::Color colour, float offset, bh::TextAnchor align, bh::Color shadow_colour) {
    auto& shadow = holder.add_component<TextShadow>();
    shadow.color = shadow_colour;
    shadow.alpha = shadow_colour.a;
    auto& o = ui_child(holder, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-offset, -offset}, {0, 0});
    auto& t = add_text(o, text, size, colour, align);
    shadow.source = &t;
    shadow.text = text;
    shadow.font_size = size;
    shadow.alignment = align;
    return t;
}

}  // namespace content
