/*
 * Compares the button's state with held_ each frame and sends a key event only when the two
 * differ.
 */
#include "content/views/HoldKeyButton.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace content {

void HoldKeyButton::set_held(bool held) {
    if (held == held_) return;
    held_ = held;
    bh::Input* input = world().service<bh::Input>();
    if (!input) return;
    bh::InputEvent e;
    e.kind = bh::InputEvent::Kind::Key;
    e.key = key;
    e.key_down = held;
    input->apply(e);
}

void HoldKeyButton::update() {
    const bh::Button* button = get_component<bh::Button>();
    set_held(button && button->pressed());
}

// A disabled component gets no more updates, so a key still held would otherwise stay down.
void HoldKeyButton::on_disable() {
    set_held(false);
}

}  // namespace content
