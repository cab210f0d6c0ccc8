/*
 * Turns an arrow's touch on a hit zone into one counted hit, destroying the arrow before the
 * trace, effect and sound follow.
 */
#include "game/sidemodes/duel/DuelCommon.h"

#include "game/common/Names.h"
#include "game/common/Sounds.h"
#include "game/sidemodes/duel/enemy_character.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace duel_detail {

bool take_arrow(bh::Component& zone, bh::Collider& other, const char* zone_name, const bh::Template& effect,
                const std::string& sound) {
    bh::GameObject& arrow = other.game_object();
    // An arrow taken by another zone in the same step can still arrive here, so a requested
    // destruction rules it out.
    if (!arrow.compare_tag(game_common::tag::Arrow) || arrow.destroy_requested()) return false;
    // An enemy already thrown off by a head shot is out of the round: arrows fly past him.
    const bh::Transform* root = zone.transform().parent();
    // Only the zone's direct parent is asked; without an enemy there, the arrow is taken as usual.
    const enemy_character* enemy = root ? root->game_object().get_component<enemy_character>() : nullptr;
    if (enemy && enemy->is_headshot) return false;
    bh::World& world = zone.world();
    const bh::Vec3 at = arrow.transform().position();
    world.destroy(arrow);
    bh::trace(world, "duel_hit", {{"zone", zone_name}});
    if (effect) world.instantiate(effect, {at.x, at.y, 0}, 0);
    if (!sound.empty()) game_common::play_effect(sound);
    return true;
}

}  // namespace duel_detail
