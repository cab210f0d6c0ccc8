#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/ClipDescription.h"
#include "platform/core/Result.h"

namespace bh {

/// Every clip is mono 16-bit PCM at this rate; the mixer converts to whatever the device wants.
inline constexpr int kSampleRate = 44100;

/// A handle to a clip's samples. Copies share the samples; a default handle is no clip.
class AudioClip {
  public:
    AudioClip() = default;
    /// Wraps rendered samples (mono, kSampleRate).
    AudioClip(std::string name, std::vector<int16_t> samples);
    /// A clip of `count` samples that `render` makes on first use of the samples, once, on
    /// whichever thread asks first; its length is known without rendering.
    AudioClip(std::string name, size_t count, std::function<std::vector<int16_t>()> render);

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;
    std::span<const int16_t> samples() const;
    size_t sample_count() const { return data_ ? data_->count : 0; }
    /// Seconds.
    double length() const { return static_cast<double>(sample_count()) / kSampleRate; }
    /// Identity of the shared samples, so backends can cache what they make of them.
    const void* id() const { return data_.get(); }
    std::weak_ptr<const void> watch() const { return data_; }

    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  private:
    struct Data {
        std::string name;
        size_t count = 0;
        std::function<std::vector<int16_t>()> render;  // empty when the samples came ready
        mutable std::once_flag rendered;
        mutable std::vector<int16_t> samples;
    };
    std::shared_ptr<const Data> data_;
};

/// Renders a description to PCM. A description that `validate` refuses fails with "<name>: " and
/// the reason.
Result<AudioClip> render_clip(const ClipDescription& d, std::string name);
/// The same clip, rendered only when its samples are first wanted (a silent mixer never wants
/// them), so start-up does not wait for synthesis.
Result<AudioClip> defer_clip(const ClipDescription& d, std::string name);

/// The envelope's level (0 to 1) at `t` seconds into a layer of `length` seconds. Decay and
/// release fall fast and ease out, the way a struck or plucked thing dies away.
float envelope_level(const Envelope& e, float t, float length);

/// The clip as a complete WAV file (RIFF, PCM, mono, 16-bit), for the mixer and for listening.
std::vector<uint8_t> encode_wav(const AudioClip& clip);
/// Writes encode_wav's bytes to a file; false if the file cannot be written.
bool write_wav(const AudioClip& clip, const std::string& path);

}  // namespace bh
