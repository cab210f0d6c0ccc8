#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Result.h"

namespace bh {

class World;

/// One sound started on the mixer; 0 is none.
using VoiceId = uint64_t;

/// The mixer that audio sources play through, installed into a world as a service.
///
/// Two backends: the device (SDL2_mixer) and a silent one for headless runs, in which a voice is
/// busy for its clip's length in the world's scaled time, so which sources are playing can be
/// tested frame by frame.
class AudioService {
  public:
    virtual ~AudioService() = default;

    /// Starts a clip at a volume from 0 to 1. Returns 0 when the clip is empty or the mixer is full.
    virtual VoiceId start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    /// True until a one-shot voice has played to its end; a looping voice until it is stopped.
    virtual bool busy(VoiceId voice) const = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;
    /// True for the silent backend.
    virtual bool silent() const = 0;
};

/// Which backend `install_audio` should try.
enum class AudioMode { Device, Silent };

/// Installs the audio service into the world. Device mode opens the default audio device; when
/// none can be opened it logs one line and installs the silent backend instead.
AudioService& install_audio(World& world, AudioMode mode);

/// The silent backend on its own, timed by the world's scaled clock.
std::shared_ptr<AudioService> make_silent_audio(const World& world);
/// The device backend; fails with SDL's reason when no device can be opened.
Result<std::shared_ptr<AudioService>> make_device_audio();

}  // namespace bh
