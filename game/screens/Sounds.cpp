// The effect sounds that game/common declares, defined here beside the audio manager.
#include "game/common/Sounds.h"

#include "game/screens/AudioManager.h"

namespace game_common {

namespace {

// Returns a reference into the manager itself, so it is valid only while that manager lives. Tick
// leaves the switch and shares the final return, which also catches a value outside the listed
// cases.
const bh::AudioClip& clip_of(const AudioManager& audio, EffectSound sound) {
    switch (sound) {
        case EffectSound::buttonclick:
            return audio.buttonclick;
        case EffectSound::shopbowchanged:
            return audio.shopbowchanged;
        case EffectSound::getcoin:
            return audio.getcoin;
        case EffectSound::tick:
            break;
    }
    return audio.tick;
}

}  // namespace

// Without a live manager the request is silently dropped, so callers need no check.
void play_effect(EffectSound sound) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(clip_of(*audio, sound));
}

void play_effect(std::string_view clip_name) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(clip_name);
}

}  // namespace game_common
