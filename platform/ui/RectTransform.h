#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawContext.h"

namespace bh {

class Graphic;

/// The rectangle of a UI element inside its parent's rectangle, in canvas pixels, y down.
/// Anchors are fractions of the parent's rect ((0, 0) top left, (1, 1) bottom right); when the two
/// anchors differ on an axis the element stretches with its parent there. The pivot is the point of
/// the element that `anchored_position` places, relative to the anchors' reference point.
/// The object's transform scale scales the element about its pivot; the UI system writes the pivot's
/// world position back into the transform whenever it lays the element out, so world-space code can read
/// where it is.
class RectTransform final : public Component {
  public:
    // Each setter marks the element changed, so the layout works out again only what moved.
    Vec2 anchor_min() const { return anchor_min_; }
    void set_anchor_min(Vec2 v) { set(anchor_min_, v); }
    Vec2 anchor_max() const { return anchor_max_; }
    void set_anchor_max(Vec2 v) { set(anchor_max_, v); }
    /// Both anchors at once, where they meet.
    void set_anchors(Vec2 v) {
        set_anchor_min(v);
        set_anchor_max(v);
    }
    Vec2 pivot() const { return pivot_; }
    void set_pivot(Vec2 v) { set(pivot_, v); }
    Vec2 anchored_position() const { return anchored_position_; }
    void set_anchored_position(Vec2 v) { set(anchored_position_, v); }
    /// The size beyond what the anchors span; the plain size when both anchors meet.
    Vec2 size_delta() const { return size_delta_; }
    void set_size_delta(Vec2 v) { set(size_delta_, v); }
    /// A window: while shown it takes every press, whether or not it lands on one of its buttons.
    /// Nothing drawn under it (nor the game) sees a press; what it holds and what lies above it do.
    bool modal = false;

    /// The element's rect in its canvas's layout pixels (before transform scales), as last laid out.
    const Rect& rect() const { return rect_; }
    /// The rect in reference pixels of the screen (after scales and a world canvas's placement).
    const Rect& screen_rect() const { return screen_rect_; }
    /// Reference pixels per layout pixel of this element (scales and the canvas's placement).
    float screen_scale() const { return screen_scale_; }
    /// Where layout (0, 0) lands in reference pixels.
    Vec2 screen_origin() const { return screen_origin_; }
    /// Maps a point in reference pixels to this element's layout pixels.
    Vec2 screen_to_layout(Vec2 screen) const { return (screen - screen_origin_) / screen_scale_; }

    /// The rect that these settings give inside `parent`.
    Rect compute(const Rect& parent) const;

    // Written by the UI system's layout pass.
    void set_layout(const Rect& rect, Vec2 screen_origin, float screen_scale);
    /// Notes that layout pass `pass` reached this element as the `order`th of its walk, so the UI
    /// can sort what takes presses into drawing order without walking the tree again.
    void mark_visit(uint64_t pass, uint32_t order) {
        visit_pass_ = pass;
        visit_order_ = order;
    }
    bool visited_in(uint64_t pass) const { return visit_pass_ == pass; }
    uint32_t visit_order() const { return visit_order_; }
    /// The graphics on this element's object, in component order, enabled or not.
    const std::vector<Graphic*>& graphics();

    /// A new element, or one that loses its rect, changes how its object is laid out.
    void awake() override;
    void on_destroy() override;

  private:
    void set(Vec2& field, Vec2 v);

    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchored_position_{};
    Vec2 size_delta_{100, 100};
    Rect rect_;
    Rect screen_rect_;
    Vec2 screen_origin_{};  // where layout (0, 0) lands in reference pixels
    float screen_scale_ = 1;
    uint64_t visit_pass_ = 0;  // passes count from 1, so a new element counts as never reached
    uint32_t visit_order_ = 0;
    // Found once per change of the object's components rather than by asking every component's
    // type every frame.
    std::vector<Graphic*> graphics_;
    uint64_t graphics_version_ = UINT64_MAX;
};

}  // namespace bh
