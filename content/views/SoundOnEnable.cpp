#include "content/views/SoundOnEnable.h"

#include <string_view>

#include "game/screens/AudioManager.h"

namespace content {

void SoundOnEnable::on_enable() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(std::string_view(clip));
}

}  // namespace content
