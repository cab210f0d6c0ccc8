/*
 * Copies the panel's isexpupend flag onto the button at every update.
 */
#include "content/views/WaitForPayout.h"

namespace content {

void WaitForPayout::update() {
    if (panel && button) button->interactable = panel->isexpupend;
}

}  // namespace content
