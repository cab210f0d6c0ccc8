/*
 * Keeps enabled buttons in a per-world registry: enabling adds one, disabling removes it, and
 * `enabled_buttons` hands out the list.
 */
#include "platform/ui/Button.h"

#include "platform/core/EnabledRegistry.h"

namespace bh {

const OrderedRefs<Button>& Button::enabled_buttons(const World& world) {
    return EnabledRegistry<Button>::of(world);
}

void Button::on_enable() {
    EnabledRegistry<Button>::add(*this);
}

void Button::on_disable() {
    EnabledRegistry<Button>::remove(*this);
}

}  // namespace bh
