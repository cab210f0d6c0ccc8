#include "content/views/GaugeLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace content {

void GaugeLook::update() {
    if (auto* c = get_component<bh::Canvas>()) c->set_enabled(fill && fill->fill_amount() > 0);
}

}  // namespace content
