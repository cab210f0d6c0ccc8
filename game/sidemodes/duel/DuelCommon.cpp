#include "game/sidemodes/duel/DuelCommon.h"

#include "game/screens/AudioManager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace duel_detail {

void play_effect_named(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance.get(); audio && !name.empty())
        audio->Playeffectsound(std::string_view(name));
}

bool take_arrow(bh::Component& zone, bh::Collider& other, const char* zone_name, const bh::Template& effect,
                const std::string& sound) {
    bh::GameObject& arrow = other.game_object();
    if (!arrow.compare_tag("arrow") || arrow.destroy_requested()) return false;
    bh::World& world = zone.world();
    const bh::Vec3 at = arrow.transform().position();
    world.destroy(arrow);
    bh::trace(world, "duel_hit", {{"zone", zone_name}});
    if (effect) world.instantiate(effect, {at.x, at.y, 0}, 0);
    play_effect_named(sound);
    return true;
}

}  // namespace duel_detail
