#include "content/views/GaugeLook.h"

#include <algorithm>
#include <string_view>

#include "game/combat/Usercharacter_Controller.h"
#include "game/screens/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace content {

void GaugeLook::update() {
    const float amount = fill ? fill->fill_amount() : 0;
    // In a battle, and after one that ended in the middle of a drag, which leaves the charge
    // shown as it was.
    const Usercharacter_Controller* input = Usercharacter_Controller::instance.get();
    const bool shown = input && (input->isActivated || input->isDown);
    if (auto* c = get_component<bh::Canvas>()) c->set_enabled(shown && amount > 0);
    const bool full = amount >= 1.0f;
    if (full && !was_full_) mark_full();
    was_full_ = full;

    flash_left_ = std::max(0.0f, flash_left_ - world().time().delta_time());
    const float k = flash_time > 0 ? flash_left_ / flash_time : 0;  // 1 at the full moment, 0 when settled
    if (flash) flash->color.a = 0.85f * k;
    const float pop = 1.0f + 0.18f * k;
    transform().set_local_scale({pop, pop, 1});
}

void GaugeLook::mark_full() {
    flash_left_ = flash_time;
    if (AudioManager* audio = AudioManager::instance.get())
        audio->Playeffectsound(std::string_view(full_clip));
}

}  // namespace content
