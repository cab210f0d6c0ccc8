#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Plays the background music and every effect sound. Lives for the whole run (its
/// object survives scene loads); a duplicate that a later scene creates destroys its own object at
/// creation and takes no part. Follows the record's two sound switches. Main thread only.
///
/// Every field is authored: the scene builder renders the clips (content/sounds) and fills them in,
/// and gives the manager its music source and its pool of effect sources.
class AudioManager : public bh::Component, public game_common::EffectPlayer {
  public:
    /// Held; not played by the system (firing sounds come per bow).
    bh::AudioClip whenFire;
    bh::AudioClip buttonclick;
    bh::AudioClip shopbowchanged;
    bh::AudioClip getcoin;
    bh::AudioClip tick;
    /// Held; the music played is the clip authored on `bgm_source`.
    bh::AudioClip bgmclip;
    /// The music source (a bh::MusicSource in the authored scene, looping).
    bh::Ref<bh::AudioSource> bgm_source;
    /// The pool of effect sources, in priority order; its size is how many effects can overlap.
    std::vector<bh::Ref<bh::AudioSource>> eff_audio_list;
    /// The payout's own voice: `tick` plays here, once every frame of the count, whatever else is
    /// sounding, so a burst of hits and level-ups never takes a tick away. Without one, `tick`
    /// takes its chance in the pool like any other sound.
    bh::Ref<bh::AudioSource> tick_source;
    /// Every clip by name (the per-bow `fire_*` / `hit_*` clips that ERDTable_Manager's
    /// `arrow_whenfire_soundarray` and `arrow_damaged_soundarray` name, and the ones above), so
    /// callers holding a sound id can play it. Filled by the scene builder.
    std::map<std::string, bh::AudioClip, std::less<>> clip_library;

    /// The live manager; tests false once its object has been destroyed.
    static inline bh::Ref<AudioManager> instance;

    /// Singleton rule: a duplicate destroys its object; the first stores itself and survives loads.
    void awake() override;
    /// First enable: subscribes bgmSoundon_callback to is_BgmSoundoffchange_Event (once, never
    /// unsubscribed while it lives); every enable then applies the music switch once.
    void on_enable() override;
    /// Only a memory-safety measure for the end of the run: the record must not call a freed
    /// manager. During a run the manager is never destroyed.
    void on_destroy() override;

    /// Plays the clip once on the first idle effect source (`tick` on its own voice); with effect
    /// sounds off, or when every source is busy, nothing happens (the request is dropped, nothing is
    /// interrupted). Traces `sound` {clip} when it plays.
    void Playeffectsound(const bh::AudioClip& clip);
    /// The clip of that name from `clip_library`; an unknown name plays nothing.
    void Playeffectsound(std::string_view clip_name);
    /// The effect sounds of every screen, through Playeffectsound.
    void play_effect(game_common::EffectSound sound) override;
    void play_effect(std::string_view clip_name) override;
    /// Music off: stops `bgm_source`; on: starts it from the beginning (a playing one restarts).
    void bgmSoundon_callback();

    /// The clip of that name in `clip_library`, or an empty clip.
    bh::AudioClip clip_named(std::string_view name) const;
    /// True for a duplicate that destroyed itself at creation.
    bool is_duplicate() const { return duplicate_; }

  private:
    bool duplicate_ = false;
    bool subscribed_ = false;
    void* subscribed_record_ = nullptr;  // the UserDataClass subscribed to (identity only)
};
