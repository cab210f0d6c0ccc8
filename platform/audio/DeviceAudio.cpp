// The device backend on SDL2_mixer. Clips become mixer chunks through an in-memory WAV, so the
// mixer converts them to whatever rate and layout the device was opened with.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioService.h"

namespace bh {

namespace {

constexpr int kChannels = 32;

class DeviceAudio final : public AudioService {
  public:
    DeviceAudio() : generation_(kChannels, 0) {}

    ~DeviceAudio() override {
        Mix_HaltChannel(-1);
        for (Entry& e : chunks_) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId start(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = chunk_for(clip);
        if (!chunk) return 0;
        // The volume is set before the sound starts, or its first buffer would mix at whatever the
        // channel's last sound had (a muted source would blip).
        int channel = 0;
        while (channel < kChannels && Mix_Playing(channel)) ++channel;
        if (channel == kChannels) return 0;
        Mix_Volume(channel, to_mixer(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return 0;
        // A channel is reused once its sound ends; the generation tells an old voice from the new one.
        VoiceId id = (static_cast<VoiceId>(++next_generation_) << 8) | static_cast<VoiceId>(channel);
        generation_[channel] = id;
        return id;
    }

    void stop(VoiceId voice) override {
        if (int ch = channel_of(voice); ch >= 0) Mix_HaltChannel(ch);
    }

    bool busy(VoiceId voice) const override {
        int ch = channel_of(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

    void set_volume(VoiceId voice, float volume) override {
        if (int ch = channel_of(voice); ch >= 0) Mix_Volume(ch, to_mixer(volume));
    }

    bool silent() const override { return false; }

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        Mix_Chunk* chunk;
    };

    static int to_mixer(float v) {
        return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }

    int channel_of(VoiceId voice) const {
        if (voice == 0) return -1;
        int ch = static_cast<int>(voice & 0xff);
        return ch < kChannels && generation_[ch] == voice ? ch : -1;
    }

    Mix_Chunk* chunk_for(const AudioClip& clip) {
        if (!clip || clip.sample_count() == 0) return nullptr;
        prune();
        for (Entry& e : chunks_)
            if (e.owner.lock().get() == clip.id()) return e.chunk;
        std::vector<uint8_t> wav = encode_wav(clip);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk) chunks_.push_back({clip.watch(), chunk});
        return chunk;
    }

    // Chunks of clips nobody holds any more are freed, unless a channel still plays them.
    void prune() {
        std::erase_if(chunks_, [](const Entry& e) {
            if (!e.owner.expired()) return false;
            for (int ch = 0; ch < kChannels; ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch) == e.chunk) return false;
            Mix_FreeChunk(e.chunk);
            return true;
        });
    }

    std::vector<VoiceId> generation_;
    uint64_t next_generation_ = 0;
    std::vector<Entry> chunks_;
};

}  // namespace

Result<std::shared_ptr<AudioService>> make_device_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The subsystem is left up until the process ends: shutting it down waits for SDL's
        // device-watching thread to wake, up to a tenth of a second on a machine with ALSA and no
        // sound card, at start-up or at exit, for nothing. The game plays silently either way.
        return fail(Mix_GetError());
    }
    Mix_AllocateChannels(kChannels);
    return std::shared_ptr<AudioService>(std::make_shared<DeviceAudio>());
}

}  // namespace bh
