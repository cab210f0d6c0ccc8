/*
 * Turns fingers on a button's rectangle into a held key: each frame update works out whether the
 * button is pressed, and set_held passes only the changes on to the input service.
 */
#include "content/views/HoldKeyButton.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace content {

void HoldKeyButton::set_held(bool held) {
    if (held == held_) return;
    held_ = held;
    if (bh::Input* input = world().service<bh::Input>()) input->hold_key(key, this, held);
}

void HoldKeyButton::update() {
    const bh::Input* input = world().service<bh::Input>();
    const auto* rect = get_component<bh::RectTransform>();
    const bh::Button* button = get_component<bh::Button>();
    bool held = input && rect && button && button->interactable && input->pointer_held() &&
                rect->screen_rect().contains(input->pointer_position());
    // Another finger on the arrow holds it too, so two arrows can be held at once.
    if (!held && input && rect && button && button->interactable)
        for (bh::Vec2 at : input->other_touches()) held = held || rect->screen_rect().contains(at);
    set_held(held);
}

// update is what otherwise lets go, so without this a button disabled under a finger would leave
// its key held.
void HoldKeyButton::on_disable() {
    set_held(false);
}

}  // namespace content
