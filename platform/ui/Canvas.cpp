#include "platform/ui/Canvas.h"

#include <algorithm>

namespace bh {

namespace {
std::vector<Ref<Canvas>>& registry() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

const std::vector<Ref<Canvas>>& Canvas::enabled_canvases() {
    auto& list = registry();
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    return list;
}

void Canvas::on_enable() { registry().emplace_back(this); }

void Canvas::on_disable() {
    std::erase_if(registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace bh
