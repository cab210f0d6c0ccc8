#include "platform/ui/Canvas.h"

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
