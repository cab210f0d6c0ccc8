#include "platform/ui/Canvas.h"

#include <cstring>

#include "platform/core/EnabledRegistry.h"
#include "platform/ui/UiSystem.h"

namespace bh {

const OrderedRefs<Canvas>& Canvas::enabled_canvases(const World& world) {
    return EnabledRegistry<Canvas>::of(world);
}

void Canvas::on_enable() {
    EnabledRegistry<Canvas>::add(*this);
    if (auto* ui = world().service<UiSystem>()) ui->canvas_arrived(*this);
}

void Canvas::on_disable() {
    EnabledRegistry<Canvas>::remove(*this);
    if (auto* ui = world().service<UiSystem>()) ui->canvas_left(*this);
}

void Canvas::set_mode(CanvasMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    reranked();
}

void Canvas::set_sort_order(int order) {
    if (order == sort_order_) return;
    sort_order_ = order;
    reranked();
}

void Canvas::reranked() {
    // A disabled canvas is ranked anew when it is enabled again.
    if (!is_active_and_enabled()) return;
    if (auto* ui = world().service<UiSystem>()) ui->canvas_reranked(*this);
}

// Bit for bit, so a layout is skipped only where it would give the very same figures.
bool Canvas::Placement::operator==(const Placement& o) const {
    return camera == o.camera && mode == o.mode &&
           std::memcmp(figures.data(), o.figures.data(), sizeof figures) == 0;
}

}  // namespace bh
