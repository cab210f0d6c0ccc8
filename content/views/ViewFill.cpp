/*
 * Scales its object by orthographic size over base_size: 6 over 5 gives 1.2.
 */
#include "content/views/ViewFill.h"

#include "platform/core/Transform.h"

namespace content {

void ViewFill::update() {
    if (!camera || base_size <= 0) return;
    const float s = camera->orthographic_size / base_size;
    transform().set_local_scale({s, s, 1});
}

}  // namespace content
