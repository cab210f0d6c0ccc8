/*
 * Acts on the whole scene object behind a component, on behalf of the rules in claim_instance.
 */
#include "game/common/Instance.h"

#include "platform/core/World.h"

namespace game_common {

void destroy_duplicate(bh::Component& self) {
    self.world().destroy(self.game_object());
}

void survive_loads(bh::Component& self) {
    self.world().dont_destroy_on_load(self.game_object());
}

}  // namespace game_common
