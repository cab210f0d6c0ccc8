/*
 * Plays a sound effect by name through the live AudioManager; without one, nothing happens.
 */
#include "game/combat/CombatCommon.h"

#include "game/screens/AudioManager.h"

namespace combat_detail {

void play_effect_named(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(std::string_view(name));
}

}  // namespace combat_detail
