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
/// world position back into the transform each frame, so world-space code can read where it is.
class RectTransform final : public Component {
  public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    /// The size beyond what the anchors span; the plain size when both anchors meet.
    Vec2 size_delta{100, 100};
    /// A window: while shown it takes every press, whether or not it lands on one of its buttons.
    /// Nothing drawn under it (nor the game) sees a press; what it holds and what lies above it do.
    bool modal = false;

    /// The element's rect in its canvas's layout pixels (before transform scales), as last laid out.
    const Rect& rect() const { return rect_; }
    /// The rect in reference pixels of the screen (after scales and a world canvas's placement).
    const Rect& screen_rect() const { return screen_rect_; }
    /// Reference pixels per layout pixel of this element (scales and the canvas's placement).
    float screen_scale() const { return screen_scale_; }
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

  private:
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
