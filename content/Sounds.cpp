#include "content/Sounds.h"

#include "content/sounds/SoundLibrary.h"

namespace content {

const std::map<std::string, bh::AudioClip>& rendered_sounds() {
    // Synthesised when first played, so neither start-up nor a silent run waits for it.
    static const std::map<std::string, bh::AudioClip> clips = [] {
        std::map<std::string, bh::AudioClip> out;
        for (const auto& [name, d] : sound_library())
            out.emplace(name, bh::defer_clip(d, name).value.value_or(bh::AudioClip{}));
        return out;
    }();
    return clips;
}

bh::AudioClip sound(const std::string& name) {
    const auto& all = rendered_sounds();
    auto it = all.find(name);
    return it == all.end() ? bh::AudioClip{} : it->second;
}

}  // namespace content
