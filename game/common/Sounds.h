#pragma once
#include <string_view>

/// Effect sounds for every screen. Each goes through the live audio manager (game/screens provides
/// it as an EffectPlayer), so the sound switch and the pool of sources apply to all of them.
namespace game_common {

/// The audio manager's own effect clips.
enum class EffectSound { buttonclick, shopbowchanged, getcoin, tick };

/// What plays the effect sounds: the audio manager, once it is the live one.
class EffectPlayer {
  public:
    virtual void play_effect(EffectSound sound) = 0;
    virtual void play_effect(std::string_view clip_name) = 0;

  protected:
    ~EffectPlayer() = default;
};

/// Plays one of the audio manager's own clips; nothing without a live audio manager.
void play_effect(EffectSound sound);
/// Plays the clip of that name from the audio manager's library (the per-bow sounds the tables
/// name); nothing without a live audio manager or for an unknown name.
void play_effect(std::string_view clip_name);

}  // namespace game_common
