#pragma once
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"

namespace content {

/// Every clip of the sound library rendered to PCM, once per run and shared by every scene build.
const std::map<std::string, bh::AudioClip>& rendered_sounds();

/// One rendered clip by name; an empty clip for a name the library lacks.
bh::AudioClip sound(const std::string& name);

}  // namespace content
