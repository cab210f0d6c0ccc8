/*
 * Works out cell positions and total size for a grid of children. `grid_shape` decides columns and
 * rows, and both `cell_rect` and `preferred_size` build on it, so placement and size agree.
 * Enabled grids sit in a registry, through which changed settings are passed on to the transform.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/Transform.h"

namespace bh {

bool GridLayoutGroup::any_enabled(const World& world) {
    return !EnabledRegistry<GridLayoutGroup>::of(world).empty();
}

void GridLayoutGroup::note_changed_settings(const World& world) {
    for (const Ref<GridLayoutGroup>& g : EnabledRegistry<GridLayoutGroup>::of(world)) g->note_if_changed();
}

void GridLayoutGroup::on_enable() {
    EnabledRegistry<GridLayoutGroup>::add(*this);
    // Switching a grid on or off alters no setting, so the comparison in `note_if_changed` would
    // miss it.
    transform().note_change();
}

void GridLayoutGroup::on_disable() {
    EnabledRegistry<GridLayoutGroup>::remove(*this);
    transform().note_change();
}

// Constraint and `fit_content` share one figure: a fixed row count (2) with fitting on gives 5. A
// new setting that affects layout must be added here to be noticed.
std::array<float, 10> GridLayoutGroup::settings() const {
    return {cell_size.x,
            cell_size.y,
            spacing.x,
            spacing.y,
            padding_left,
            padding_right,
            padding_top,
            padding_bottom,
            static_cast<float>(static_cast<int>(constraint) * 2 + (fit_content ? 1 : 0)),
            static_cast<float>(constraint_count)};
}

void GridLayoutGroup::note_if_changed() {
    if (write_if_different(seen_, settings())) transform().note_change();
}

Vec2 GridLayoutGroup::grid_shape(int count, float width) const {
    // Both are at least 1, so the shape is never zero and `cell_rect` can divide by it.
    int n = std::max(count, 1), k = std::max(constraint_count, 1);
    int cols = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = k;
            break;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns.
            cols = (n + k - 1) / k;
            break;
        case Constraint::Flexible: {
            // The last column has no gap after it, so one spacing is added: width 430, cells of
            // 100 and spacing 10 give 440 / 110 = 4 columns.
            float inner = width - padding_left - padding_right + spacing.x;
            cols = std::max(1, static_cast<int>(std::floor(inner / (cell_size.x + spacing.x))));
            break;
        }
    }
    cols = std::min(cols, n);
    int rows = constraint == Constraint::FixedRowCount ? std::min(k, n) : (n + cols - 1) / cols;
    return {static_cast<float>(cols), static_cast<float>(rows)};
}

Rect GridLayoutGroup::cell_rect(int index, int count, const Rect& parent) const {
    Vec2 shape = grid_shape(count, parent.w);
    int col = 0, row = 0;
    if (constraint == Constraint::FixedRowCount) {
        int rows = static_cast<int>(shape.y);
        // With 3 rows, index 4 lands in column 1, row 1.
        col = index / rows;
        row = index % rows;
    } else {
        int cols = static_cast<int>(shape.x);
        col = index % cols;
        row = index / cols;
    }
    return {parent.x + padding_left + col * (cell_size.x + spacing.x),
            parent.y + padding_top + row * (cell_size.y + spacing.y), cell_size.x, cell_size.y};
}

Vec2 GridLayoutGroup::preferred_size(int count, float width) const {
    Vec2 shape = grid_shape(count, width);
    // `grid_shape` reports 1x1 even for no children; zeroing it leaves just the padding.
    float cols = count > 0 ? shape.x : 0, rows = count > 0 ? shape.y : 0;
    return {padding_left + padding_right + cols * cell_size.x + std::max(0.0f, cols - 1) * spacing.x,
            padding_top + padding_bottom + rows * cell_size.y + std::max(0.0f, rows - 1) * spacing.y};
}

}  // namespace bh
