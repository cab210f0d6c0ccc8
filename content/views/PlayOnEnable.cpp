/*
 * Fires the stored trigger at each enabling; without an animator it does nothing.
 */
#include "content/views/PlayOnEnable.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

namespace content {

void PlayOnEnable::on_enable() {
    if (auto* a = get_component<bh::Animator>()) a->set_trigger(trigger);
}

}  // namespace content
