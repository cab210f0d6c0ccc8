/*
 * Picks the ribbon each frame from the title's exact words; anything but "DEFEAT" shows victory.
 */
#include "content/views/BannerLook.h"

namespace content {

void BannerLook::update() {
    if (!title || !banner) return;
    banner->sprite = title->text == "DEFEAT" ? defeat : victory;
}

}  // namespace content
