/*
 * Picks the ribbon by comparing the title with the translated DEFEAT; any other wording gets
 * victory.
 */
#include "content/views/BannerLook.h"

#include "platform/text/Translate.h"

namespace content {

void BannerLook::update() {
    if (!title || !banner) return;
    banner->sprite = title->text == bh::tr("DEFEAT") ? defeat : victory;
}

}  // namespace content
