#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OrderedRefs.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace bh {

/// A horizontal scroller: dragging inside its rect moves `content` sideways; on release the content
/// glides on and slows down; it never leaves the view (content narrower than the view stays at its
/// left edge). A drag that moves further than `drag_threshold` cancels the click of a button under it.
class ScrollView final : public Component {
  public:
    Ref<RectTransform> content;
    bool inertia = true;
    /// The share of velocity kept after one second of gliding.
    float deceleration_rate = 0.135f;
    float drag_threshold = 10;

    /// Pixels per second of the glide (layout pixels of the content).
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    /// Moves the content so its left edge sits `offset` layout pixels left of the view's, clamped.
    void set_scroll_offset(float offset);
    float scroll_offset() const;

    /// How often the content has been moved; the UI lays out again after a frame that moved it.
    uint64_t moves() const { return moves_; }

    /// Every enabled scroll view on an active object of `world`, so the UI needs no search for them.
    static const OrderedRefs<ScrollView>& enabled_scroll_views(const World& world);
    void on_enable() override;
    void on_disable() override;

    // Driven by the UI system.
    void begin_press(Vec2 layout_point);
    /// Returns true once the press has become a drag.
    bool drag_to(Vec2 layout_point, float dt);
    void release();
    void glide(float dt);

  private:
    void clamp();
    float min_offset() const;
    void shift(float dx);

    bool pressing_ = false;
    bool dragging_ = false;
    Vec2 press_point_{};
    float last_x_ = 0;
    float velocity_ = 0;
    uint64_t moves_ = 0;
};

}  // namespace bh
