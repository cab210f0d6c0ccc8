#pragma once
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"

namespace content {

/// Every clip of the sound library, shared by every scene build; each is synthesised to PCM once,
/// when its samples are first wanted.
const std::map<std::string, bh::AudioClip>& rendered_sounds();

/// One clip by name; an empty clip for a name the library lacks.
bh::AudioClip sound(const std::string& name);

}  // namespace content
