/*
 * Keeps a cursor into the source's trigger list; while either animator is missing the cursor
 * stays, so nothing is skipped.
 */
#include "content/views/TriggerMirror.h"

#include "platform/core/GameObject.h"

namespace content {

void TriggerMirror::update() {
    bh::Animator* from = source.get();
    bh::Animator* to = get_component<bh::Animator>();
    if (!from || !to) return;
    const auto& t = from->triggers();
    for (; seen_ < t.size(); ++seen_) to->set_trigger(t[seen_]);
}

}  // namespace content
