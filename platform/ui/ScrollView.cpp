/*
 * Turns a press into a sideways drag of the content and then a glide. A press starts in
 * begin_press, drag_to moves the content once past the threshold and measures a velocity, and
 * glide spends that velocity after release. Both move the content through shift, then clamp it
 * back into range.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/GameObject.h"

namespace bh {

namespace {
RectTransform* view_of(const ScrollView& s) {
    return s.game_object().get_component<RectTransform>();
}
}  // namespace

const OrderedRefs<ScrollView>& ScrollView::enabled_scroll_views(const World& world) {
    return EnabledRegistry<ScrollView>::of(world);
}

void ScrollView::on_enable() {
    EnabledRegistry<ScrollView>::add(*this);
}

void ScrollView::on_disable() {
    EnabledRegistry<ScrollView>::remove(*this);
}

// Moves the content's anchored position and its laid-out rect together, so reads in the same frame
// see the move before the next layout pass.
void ScrollView::shift(float dx) {
    RectTransform& c = *content;
    Vec2 at = c.anchored_position();
    at.x += dx;
    c.set_anchored_position(at);
    Rect r = c.rect();
    r.x += dx;
    // With origin 30 and scale 2, screen_to_layout gives -15, and -15 * -2 is 30 again: the origin
    // stays as it was.
    Vec2 origin = c.screen_to_layout({0, 0}) * -c.screen_scale();
    c.set_layout(r, origin, c.screen_scale());
    ++moves_;
}

float ScrollView::scroll_offset() const {
    RectTransform* view = view_of(*this);
    if (!content || !view) return 0;
    return view->rect().x - content->rect().x;
}

float ScrollView::min_offset() const {
    RectTransform* view = view_of(*this);
    if (!content || !view) return 0;
    // This is the largest offset: content 500 wide in a view of 300 scrolls from 0 to 200.
    return std::max(0.0f, content->rect().w - view->rect().w);
}

void ScrollView::set_scroll_offset(float offset) {
    if (!content) return;
    // The offset grows as the content moves left, so going from 50 to 80 shifts by -30.
    shift(scroll_offset() - std::clamp(offset, 0.0f, min_offset()));
}

void ScrollView::clamp() {
    float off = scroll_offset(), lim = min_offset();
    if (off < 0 || off > lim) {
        set_scroll_offset(off);
        velocity_ = 0;
    }
}

void ScrollView::begin_press(Vec2 p) {
    pressing_ = true;
    dragging_ = false;
    press_point_ = p;
    last_x_ = p.x;
    velocity_ = 0;
}

bool ScrollView::drag_to(Vec2 p, float dt) {
    if (!pressing_ || !content) return false;
    if (!dragging_) {
        if (std::fabs(p.x - press_point_.x) <= drag_threshold) return false;
        dragging_ = true;
        // Measuring restarts here, so the content doesn't jump by the distance spent reaching the
        // threshold.
        last_x_ = p.x;
        return true;
    }
    float dx = p.x - last_x_;
    last_x_ = p.x;
    shift(dx);
    clamp();
    if (dt > 0) velocity_ = velocity_ * 0.5f + (dx / dt) * 0.5f;
    return true;
}

void ScrollView::release() {
    if (!dragging_) velocity_ = 0;
    pressing_ = false;
    dragging_ = false;
}

void ScrollView::glide(float dt) {
    if (pressing_ || !content || dt <= 0) return;
    if (!inertia || std::fabs(velocity_) < 1) {
        velocity_ = 0;
        clamp();  // content or view may have changed size
        return;
    }
    shift(velocity_ * dt);
    // The power makes the slowing independent of frame rate: two half-second steps keep the same
    // share as one full second.
    velocity_ *= std::pow(deceleration_rate, dt);
    clamp();
}

}  // namespace bh
