/*
 * Passes effect requests, by enum or by clip name, to the live EffectPlayer, looked up afresh on
 * each call.
 */
#include "game/common/Sounds.h"

#include "game/common/Provider.h"

namespace game_common {

void play_effect(EffectSound sound) {
    if (EffectPlayer* player = Provider<EffectPlayer>::get()) player->play_effect(sound);
}

void play_effect(std::string_view clip_name) {
    if (EffectPlayer* player = Provider<EffectPlayer>::get()) player->play_effect(clip_name);
}

}  // namespace game_common
