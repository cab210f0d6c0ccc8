#pragma once
#include <array>
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDescription.h"

namespace content {

/// Every sound of the game as a synthesis recipe, by clip name. Parsed once, on first use; a
/// recipe that does not parse is an authoring fault and throws std::runtime_error naming the clip
/// and line, so the game refuses to start rather than play a wrong sound.
const std::map<std::string, bh::ClipDescription>& sound_library();

/// Renders every clip of the library to PCM (start-up).
std::map<std::string, bh::AudioClip> render_sound_library();

/// The firing sound and the hit sound of each bow, by bow number
/// (woodenbow, coolbow, blackbow, firebow, bombbow, thunderbow).
inline constexpr std::array<const char*, 6> kBowFireSounds{
    "fire_woodenbow", "fire_coolbow", "fire_blackbow", "fire_firebow", "fire_bombbow", "fire_thunderbow"};
inline constexpr std::array<const char*, 6> kBowHitSounds{"hit_woodenbow", "hit_coolbow", "hit_blackbow",
                                                          "hit_firebow",   "hit_bombbow", "hit_thunderbow"};

}  // namespace content
