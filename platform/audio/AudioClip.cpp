/*
 * Turns layered sound descriptions into 16-bit mono samples and packs finished clips as WAV bytes.
 * A description is validated first; then each layer adds its waveform, shaped by its envelope, to
 * one float mix, which is scaled and clamped to PCM at the end. Rendering happens at once or is
 * held back as a function inside the clip, which runs when the samples are first read. Handles
 * copied from one clip share the same data, so a deferred render serves them all.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace bh {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->count = samples.size();
    d->samples = std::move(samples);
    data_ = std::move(d);
}

AudioClip::AudioClip(std::string name, size_t count, std::function<std::vector<int16_t>()> render) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->count = count;
    d->render = std::move(render);
    data_ = std::move(d);
}

// The static empty string lets a default handle return a reference that stays valid.
const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

std::span<const int16_t> AudioClip::samples() const {
    if (!data_) return {};
    // Threads that ask during the first render wait in `call_once` until the samples are in place.
    // Clips built from ready samples have no `render` and skip it.
    if (data_->render) std::call_once(data_->rendered, [this] { data_->samples = data_->render(); });
    return data_->samples;
}

float envelope_level(const Envelope& e, float t, float length) {
    if (t < 0 || t >= length) return 0;
    // Level before release. With attack 0.1, decay 0.2 and sustain 0.5, u = 0.2 gives x = 0.5 and
    // a level of 0.5 + 0.5 * 0.25 = 0.625. A stage of zero length fails its comparison, so nothing
    // divides by zero.
    auto held = [&](float u) {
        if (u < e.attack) return u / e.attack;
        if (u < e.attack + e.decay) {
            float x = 1 - (u - e.attack) / e.decay;
            return e.sustain + (1 - e.sustain) * x * x;
        }
        return e.sustain;
    };
    const float release_at = std::max(0.0f, length - e.release);
    if (t < release_at) return held(t);
    float x = (length - t) / (length - release_at);
    // Fades from the level reached when release began, so a release that cuts into the attack or
    // decay starts without a jump.
    return held(release_at) * x * x;
}

namespace {

// A small step correction at each jump of square and saw waves keeps high notes from buzzing
// with aliased overtones.
double poly_blep(double phase, double inc) {
    if (phase < inc) {
        double t = phase / inc;
        return t + t - t * t - 1;
    }
    if (phase > 1 - inc) {
        double t = (phase - 1) / inc;
        return t * t + t + t + 1;
    }
    return 0;
}

double sweep(const ClipLayer& l, double x) {
    if (l.freq_start == l.freq_end) return l.freq_start;
    // Equal times cover equal musical intervals: 400 to 100 Hz passes 200 halfway, where a
    // straight line would pass 250. A ratio needs both ends above zero, so other sweeps are
    // linear.
    if (l.freq_start > 0 && l.freq_end > 0)
        return l.freq_start * std::pow(double(l.freq_end) / l.freq_start, x);
    return l.freq_start + (l.freq_end - l.freq_start) * x;
}

// Noise is seeded per layer so a clip renders to the same samples on every machine. Its low-pass
// is two one-pole stages: one alone leaves booms and thuds sounding like hiss.
struct Noise {
    uint32_t state;
    double low1 = 0;
    double low2 = 0;
    double filtered(double v, double cutoff) {
        const double a = 1 - std::exp(-2 * std::numbers::pi * cutoff / kSampleRate);
        low1 += a * (v - low1);
        low2 += a * (low1 - low2);
        return low2;
    }
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1.0;
    }
};

void render_layer(const ClipLayer& l, size_t index, std::vector<float>& mix) {
    const size_t first = static_cast<size_t>(std::lround(double(l.start) * kSampleRate));
    const size_t count = static_cast<size_t>(std::lround(double(l.length) * kSampleRate));
    // The `| 1u` keeps the seed from being zero, a state the xorshift in `next` could never leave.
    Noise noise{static_cast<uint32_t>(0x9E3779B9u * (index + 1)) | 1u};
    double phase = 0;
    // Start and length are rounded separately, so their sum can pass the end of the mix; the
    // second test drops the excess.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double x = double(i) / double(count);
        const double freq = sweep(l, x);
        const double inc = freq / kSampleRate;
        double v = 0;
        switch (l.wave) {
            case Waveform::Sine:
                v = std::sin(2 * std::numbers::pi * phase);
                break;
            case Waveform::Square:
                v = (phase < 0.5 ? 1.0 : -1.0) + poly_blep(phase, inc) -
                    poly_blep(std::fmod(phase + 0.5, 1.0), inc);
                break;
            case Waveform::Triangle:
                v = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Waveform::Saw:
                v = 2 * phase - 1 - poly_blep(phase, inc);
                break;
            case Waveform::Noise:
                v = noise.next();
                // For noise the frequency is the low-pass cutoff, and 0 leaves the noise
                // unfiltered.
                if (freq > 0) v = noise.filtered(v, freq);
                break;
        }
        // Adding up the phase step by step keeps the wave continuous while the frequency sweeps;
        // dropping the whole part keeps it in the range the waveforms expect.
        phase += inc;
        phase -= std::floor(phase);
        const float t = static_cast<float>(i) / kSampleRate;
        mix[first + i] += static_cast<float>(v) * l.volume * envelope_level(l.envelope, t, l.length);
    }
}

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

size_t clip_samples(const ClipDescription& d) {
    return static_cast<size_t>(std::lround(double(clip_duration(d)) * kSampleRate));
}

std::vector<int16_t> synthesise(const ClipDescription& d) {
    std::vector<float> mix(clip_samples(d), 0.0f);
    for (size_t i = 0; i < d.layers.size(); ++i) render_layer(d.layers[i], i, mix);
    std::vector<int16_t> pcm(mix.size());
    std::transform(mix.begin(), mix.end(), pcm.begin(), [&](float s) {
        // Layers may add up past 1 in the float mix, and gain applies before the clamp: a sum of
        // 1.6 at gain 0.5 becomes 0.8, stored as 26214.
        return static_cast<int16_t>(std::lround(std::clamp(s * d.gain, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

}  // namespace

Result<AudioClip> render_clip(const ClipDescription& d, std::string name) {
    if (auto valid = validate(d); !valid) return fail(name + ": " + valid.error);
    return AudioClip(std::move(name), synthesise(d));
}

Result<AudioClip> defer_clip(const ClipDescription& d, std::string name) {
    if (auto valid = validate(d); !valid) return fail(name + ": " + valid.error);
    // The lambda keeps its own copy of the description, as it may run long after the caller's is
    // gone. The count comes from the same function that sizes the mix, so it matches the rendered
    // samples.
    return AudioClip(std::move(name), clip_samples(d), [d] { return synthesise(d); });
}

std::vector<uint8_t> encode_wav(const AudioClip& clip) {
    const uint32_t data_bytes = static_cast<uint32_t>(clip.sample_count() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: one second of
    // sound gives 36 + 88200 = 88236.
    put_le(out, 36 + data_bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, 1, 2);  // mono
    put_le(out, kSampleRate, 4);
    // Bytes per second, followed by bytes per sample frame and bits per sample.
    put_le(out, kSampleRate * 2, 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    tag("data");
    put_le(out, data_bytes, 4);
    for (int16_t s : clip.samples()) put_le(out, static_cast<uint16_t>(s), 2);
    return out;
}

bool write_wav(const AudioClip& clip, const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    auto bytes = encode_wav(clip);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace bh
