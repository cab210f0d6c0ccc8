#include "content/views/HoldKeyButton.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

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
    bool held = button && button->pressed();
    // Another finger on the arrow holds it too, so two arrows can be held at once.
    const bh::Input* input = world().service<bh::Input>();
    const auto* rect = get_component<bh::RectTransform>();
    if (!held && input && rect && button && button->interactable)
        for (bh::Vec2 at : input->other_touches()) held = held || rect->screen_rect().contains(at);
    set_held(held);
}

void HoldKeyButton::on_disable() {
    set_held(false);
}

}  // namespace content
