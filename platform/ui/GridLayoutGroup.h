#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/render/DrawContext.h"

namespace bh {

/// Lays out its object's active children with rect transforms in cells of `cell_size`, row by row
/// from the top left (or column by column with a fixed row count), overriding their own rects.
class GridLayoutGroup final : public Component {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    /// Whether any grid of `world` is enabled on an active object; with none, layout skips looking for them.
    static bool any_enabled(const World& world);
    void on_enable() override;
    void on_disable() override;

    Vec2 cell_size{100, 100};
    Vec2 spacing{};
    float padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
    Constraint constraint = Constraint::Flexible;
    int constraint_count = 1;
    /// Grows the object's own rect to hold every cell (the content of a scroll view).
    bool fit_content = false;

    /// Columns and rows for `count` children inside a rect of `width`.
    Vec2 grid_shape(int count, float width) const;
    /// The rect of child `index` of `count`, in the layout pixels of `parent`.
    Rect cell_rect(int index, int count, const Rect& parent) const;
    /// The size that holds `count` children with padding.
    Vec2 preferred_size(int count, float width) const;

    /// Marks every enabled grid of `world` whose settings differ from what the last call saw, so the
    /// layout places its cells again; the UI asks once a pass.
    static void note_changed_settings(const World& world);

  private:
    void note_if_changed();
    std::array<float, 10> settings() const;
    std::array<float, 10> seen_{};
};

}  // namespace bh
