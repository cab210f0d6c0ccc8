#include "platform/audio/AudioService.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {

class SilentAudio final : public AudioService {
  public:
    explicit SilentAudio(const World& world) : world_(world) {}

    VoiceId start(const AudioClip& clip, float, bool loop) override {
        if (!clip || clip.sample_count() == 0) return 0;
        std::erase_if(voices_, [this](const Voice& v) { return !running(v); });
        voices_.push_back({++last_id_, now(), clip.length(), loop});
        return last_id_;
    }

    void stop(VoiceId voice) override {
        std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    }

    bool busy(VoiceId voice) const override {
        auto it =
            std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
        return it != voices_.end() && running(*it);
    }

    void set_volume(VoiceId, float) override {}
    bool silent() const override { return true; }

  private:
    struct Voice {
        VoiceId id;
        double started;
        double length;
        bool loop;
    };

    // The world's clock moves on after the frame's physics step, so a sound started inside a step
    // (a hit in a contact callback) is stamped with the time of the frame it belongs to, like a
    // sound started in a frame callback.
    double now() const {
        const Time& t = world_.time();
        return t.time_precise() + (t.in_fixed_step() ? t.delta_time() : 0.0);
    }

    // Half a sample of slack absorbs the float frame step adding up (5 x 0.02 s is not quite 0.1).
    bool running(const Voice& v) const { return v.loop || now() - v.started < v.length - 0.5 / kSampleRate; }

    const World& world_;
    std::vector<Voice> voices_;
    VoiceId last_id_ = 0;
};

}  // namespace

std::shared_ptr<AudioService> make_silent_audio(const World& world) {
    return std::make_shared<SilentAudio>(world);
}

AudioService& install_audio(World& world, AudioMode mode) {
    std::shared_ptr<AudioService> service;
    if (mode == AudioMode::Device) {
        auto device = make_device_audio();
        if (device)
            service = std::move(*device);
        else
            log_line("no audio device could be opened (" + device.error + "); playing silently");
    }
    if (!service) service = make_silent_audio(world);
    return world.set_service<AudioService>(std::move(service));
}

}  // namespace bh
