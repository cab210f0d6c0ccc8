#include "platform/ui/Canvas.h"

#include <cstring>

#include "platform/core/EnabledRegistry.h"

namespace bh {

const OrderedRefs<Canvas>& Canvas::enabled_canvases(const World& world) {
    return EnabledRegistry<Canvas>::of(world);
}

void Canvas::on_enable() {
    EnabledRegistry<Canvas>::add(*this);
}

void Canvas::on_disable() {
    EnabledRegistry<Canvas>::remove(*this);
}

}  // namespace bh

namespace bh {

// Bit for bit, so a layout is skipped only where it would give the very same figures.
bool Canvas::Placement::operator==(const Placement& o) const {
    return camera == o.camera && mode == o.mode &&
           std::memcmp(figures.data(), o.figures.data(), sizeof figures) == 0;
}

}  // namespace bh
