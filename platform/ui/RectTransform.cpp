/*
 * Turns anchors, pivot and size into a rect, keeps what the layout pass worked out, and reports
 * real changes of the settings to the object's transform, whose marks tell that pass what to lay
 * out again.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace bh {

// In a parent 200 wide at x 0, anchors 0 and 1 with size delta -20 and pivot 0.5 give w 180, px
// 100 and x 10: a margin of 10 on both sides.
Rect RectTransform::compute(const Rect& parent) const {
    float ax0 = parent.x + anchor_min_.x * parent.w, ax1 = parent.x + anchor_max_.x * parent.w;
    float ay0 = parent.y + anchor_min_.y * parent.h, ay1 = parent.y + anchor_max_.y * parent.h;
    float w = ax1 - ax0 + size_delta_.x, h = ay1 - ay0 + size_delta_.y;
    float px = ax0 + (ax1 - ax0) * pivot_.x + anchored_position_.x;
    float py = ay0 + (ay1 - ay0) * pivot_.y + anchored_position_.y;
    return {px - pivot_.x * w, py - pivot_.y * h, w, h};
}

void RectTransform::set(Vec2& field, Vec2 v) {
    // Views set the same value every frame; that changes nothing.
    if (write_if_different(field, v)) transform().note_change();
}

void RectTransform::awake() {
    transform().note_change();
}

void RectTransform::on_destroy() {
    transform().note_change();
}

void RectTransform::set_layout(const Rect& rect, Vec2 screen_origin, float screen_scale) {
    rect_ = rect;
    screen_origin_ = screen_origin;
    screen_scale_ = screen_scale;
    screen_rect_ = {screen_origin.x + rect.x * screen_scale, screen_origin.y + rect.y * screen_scale,
                    rect.w * screen_scale, rect.h * screen_scale};
}

const std::vector<Graphic*>& RectTransform::graphics() {
    const GameObject& o = game_object();
    // The list holds bare pointers, so it may be used only while the version it was built at still
    // matches.
    if (graphics_version_ != o.components_version()) {
        graphics_.clear();
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) graphics_.push_back(g);
        graphics_version_ = o.components_version();
    }
    return graphics_;
}

}  // namespace bh
