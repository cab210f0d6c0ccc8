#include "content/Sounds.h"

#include "content/sounds/SoundLibrary.h"

namespace content {

const std::map<std::string, bh::AudioClip>& rendered_sounds() {
    static const std::map<std::string, bh::AudioClip> clips = render_sound_library();
    return clips;
}

bh::AudioClip sound(const std::string& name) {
    const auto& all = rendered_sounds();
    auto it = all.find(name);
    return it == all.end() ? bh::AudioClip{} : it->second;
}

}  // namespace content
