/*
 * Maps one source's calls onto voices of the world's audio service, which is looked up afresh on
 * each use. The source's own clip has a single voice slot, while one-shots are kept in a list with
 * their scales. Volume and mute changes are pushed to both, and stopping clears both.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bh {

AudioService* AudioSource::service() const {
    return world().service<AudioService>();
}

// The enable callback need not have run yet: a manager enabled earlier in the same build may
// already start the music.
bool AudioSource::can_play() const {
    return enabled() && game_object().active_in_hierarchy() && service();
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    apply_volume();
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    apply_volume();
}

void AudioSource::apply_volume() {
    AudioService* s = service();
    if (!s) return;
    if (main_) s->set_volume(main_, heard_volume(1));
    // Each one-shot keeps its own scale: at volume 0.5 a scale of 0.4 is heard at 0.2, and after
    // unmuting it returns to that level.
    for (const OneShot& o : one_shots_) s->set_volume(o.voice, heard_volume(o.scale));
}

void AudioSource::play() {
    if (!can_play()) return;
    AudioService* s = service();
    if (main_) s->stop(main_);
    // An empty clip or a full mixer gives 0, which leaves the slot marked as unused.
    main_ = s->start(clip, heard_volume(1), loop);
}

void AudioSource::stop() {
    AudioService* s = service();
    if (s) {
        if (main_) s->stop(main_);
        for (const OneShot& o : one_shots_) s->stop(o.voice);
    }
    // The ids are forgotten even when there is no service to stop them on.
    main_ = 0;
    one_shots_.clear();
}

bool AudioSource::is_playing() const {
    AudioService* s = service();
    if (!s) return false;
    if (main_ && s->busy(main_)) return true;
    return std::any_of(one_shots_.begin(), one_shots_.end(),
                       [s](const OneShot& o) { return s->busy(o.voice); });
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    if (!can_play()) return;
    AudioService* s = service();
    // Finished voices are dropped here, so the list does not keep growing with each sound played.
    std::erase_if(one_shots_, [s](const OneShot& o) { return !s->busy(o.voice); });
    if (VoiceId v = s->start(one_shot, heard_volume(volume_scale), false))
        one_shots_.push_back({v, volume_scale});
}

}  // namespace bh
