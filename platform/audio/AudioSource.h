#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Component.h"

namespace bh {

/// Plays clips on the world's audio service: its own clip (once or looping) and any number of
/// overlapping one-shots. Without an installed service it stays quiet and never plays.
class AudioSource : public Component {
  public:
    /// The clip that play() starts.
    AudioClip clip;
    /// Read by play(): the clip repeats until stop().
    bool loop = false;

    float volume() const { return volume_; }
    /// From 0 to 1; reaches sounds already playing.
    void set_volume(float v);
    bool mute() const { return mute_; }
    /// A muted source keeps playing (and counts as playing), only unheard.
    void set_mute(bool m);

    /// Starts `clip` from its beginning; a sound of play() already running restarts.
    /// One-shots keep playing. A disabled source, or one on an inactive object, does not play.
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// True while the clip or any one-shot is sounding.
    bool is_playing() const;
    /// Plays a clip once on top of whatever this source already plays, at volume x scale.
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1);

    void on_disable() override { stop(); }
    void on_destroy() override { stop(); }

  private:
    AudioService* service() const;
    bool can_play() const;
    float heard_volume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void apply_volume();

    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float volume_ = 1;
    bool mute_ = false;
    VoiceId main_ = 0;
    std::vector<OneShot> one_shots_;
};

/// The background music: a looping source that the game switches on and off.
class MusicSource : public AudioSource {
  public:
    MusicSource() { loop = true; }
    /// On starts the track from its beginning (a playing track restarts); off stops it at once.
    void switch_music(bool on) { on ? play() : stop(); }
};

}  // namespace bh
