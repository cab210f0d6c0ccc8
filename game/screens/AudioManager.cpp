#include "game/screens/AudioManager.h"

#include "game/common/Instance.h"
#include "game/common/Provider.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

using game_common::record;

void AudioManager::awake() {
    // A duplicate neither subscribes nor plays.
    duplicate_ = !game_common::claim_instance(*this, game_common::InstanceRule::keep_first_surviving);
    if (!duplicate_) game_common::Provider<game_common::EffectPlayer>::provide(*this, *this);
}

void AudioManager::on_enable() {
    if (duplicate_) return;
    UserDataClass* rec = record();
    if (!rec) return;  // the start-up order was broken: the record must be loaded first
    if (!subscribed_) {
        subscribed_ = true;
        subscribed_record_ = rec;
        rec->is_BgmSoundoffchange_Event().add(this, &AudioManager::bgmSoundon_callback);
    }
    bgmSoundon_callback();
}

void AudioManager::on_destroy() {
    // The record normally outlives nothing but the run; a record that outlives this manager (a
    // test, or the end of the run) would skip the gone entry, but it need not keep it either.
    if (!subscribed_) return;
    subscribed_ = false;
    if (UserDataClass* rec = record(); rec && rec == subscribed_record_)
        rec->is_BgmSoundoffchange_Event().remove(this, &AudioManager::bgmSoundon_callback);
}

void AudioManager::Playeffectsound(const bh::AudioClip& clip) {
    UserDataClass* rec = record();
    if (rec && rec->Get_is_EffectSoundoff()) return;
    auto play_on = [&](bh::AudioSource& s) {
        s.play_one_shot(clip);
        // A source that cannot play (no service, disabled, empty clip) makes no sound: no trace.
        if (s.is_playing()) bh::trace(world(), "sound", {{"clip", clip.name()}});
    };
    // A tick is a little longer than a frame, so the next one starts under its tail: its voice
    // takes it whether or not the last one has ended.
    if (bh::AudioSource* own = tick_source.get(); own && clip == tick) return play_on(*own);
    for (auto& source : eff_audio_list) {
        bh::AudioSource* s = source.get();
        if (!s || s->is_playing()) continue;
        return play_on(*s);
    }
    // Every source busy: the request is dropped and nothing is interrupted.
}

void AudioManager::Playeffectsound(std::string_view clip_name) {
    bh::AudioClip clip = clip_named(clip_name);
    if (clip) Playeffectsound(clip);
}

void AudioManager::bgmSoundon_callback() {
    UserDataClass* rec = record();
    bh::AudioSource* bgm = bgm_source.get();
    if (!rec || !bgm) return;
    if (rec->Get_is_BgmSoundoff())
        bgm->stop();
    else
        bgm->play();  // from the beginning; a playing track restarts
}

bh::AudioClip AudioManager::clip_named(std::string_view name) const {
    auto it = clip_library.find(name);
    return it == clip_library.end() ? bh::AudioClip{} : it->second;
}

namespace {

const bh::AudioClip& clip_of(const AudioManager& audio, game_common::EffectSound sound) {
    switch (sound) {
        case game_common::EffectSound::buttonclick:
            return audio.buttonclick;
        case game_common::EffectSound::shopbowchanged:
            return audio.shopbowchanged;
        case game_common::EffectSound::getcoin:
            return audio.getcoin;
        case game_common::EffectSound::tick:
            break;
    }
    return audio.tick;
}

}  // namespace

void AudioManager::play_effect(game_common::EffectSound sound) {
    Playeffectsound(clip_of(*this, sound));
}

void AudioManager::play_effect(std::string_view clip_name) {
    Playeffectsound(clip_name);
}
