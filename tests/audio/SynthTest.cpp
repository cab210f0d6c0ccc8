/*
 * Renders clip descriptions to 16-bit samples and checks them by measurement. tone() builds a
 * layer with a flat envelope, rendered() turns a description into a clip, and peak() and
 * zero_crossings() reduce the samples to a loudness and a pitch that can be compared with a
 * tolerance. The envelope function, the refused descriptions and the WAV encoder are tested
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioClip.h"

using bh::ClipDescription;
using bh::ClipLayer;
using bh::Waveform;

namespace {

// f0 and f1 are the pitches at the two ends, equal for a steady tone. For noise they set the
// cut-off, with 0 for none.
ClipLayer tone(Waveform w, float f0, float f1, float start, float length, float volume = 0.5f) {
    ClipLayer l;
    l.wave = w;
    l.freq_start = f0;
    l.freq_end = f1;
    l.start = start;
    l.length = length;
    l.volume = volume;
    l.envelope = {0, 0, 1, 0};  // flat, so levels can be read straight off the samples
    return l;
}

/// The clip of a description the test means to be sound.
bh::AudioClip rendered(const ClipDescription& d, const char* name) {
    // EXPECT notes a failed render and goes on, so the caller then gets an empty clip.
    auto clip = bh::render_clip(d, name);
    EXPECT_TRUE(clip) << clip.error;
    return clip ? *clip : bh::AudioClip{};
}

// Takes the magnitude as an int, where that of -32768 still fits; no samples give 0.
int peak(std::span<const int16_t> s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

// Counts sign changes between neighbours, 0 counting as positive, so silence gives none. A tone
// changes sign twice a period.
int zero_crossings(std::span<const int16_t> s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

}  // namespace

TEST(Synth, LengthComesFromDurationOrLastLayer) {
    struct Case {
        const char* what;
        // 0 leaves the length to the layers: the later one ends at 0.2 + 0.3 = 0.5 s, which is
        // 22050 samples at 44100 a second.
        float duration;
        std::vector<ClipLayer> layers;
        size_t samples;
    } cases[] = {
        {"end of the latest layer",
         0,
         {tone(Waveform::Sine, 440, 440, 0, 0.1f), tone(Waveform::Saw, 220, 220, 0.2f, 0.3f)},
         22050},
        {"set duration cuts a layer off", 0.25f, {tone(Waveform::Square, 440, 440, 0, 1)}, 11025},
        {"set duration leaves silence after", 1, {tone(Waveform::Triangle, 440, 440, 0, 0.1f)}, 44100},
    };
    for (const Case& c : cases) {
        ClipDescription d;
        d.duration = c.duration;
        d.layers = c.layers;
        bh::AudioClip clip = rendered(d, "x");
        EXPECT_EQ(clip.sample_count(), c.samples) << c.what;
        EXPECT_DOUBLE_EQ(clip.length(), double(c.samples) / bh::kSampleRate) << c.what;
    }
}

TEST(Synth, PeakFollowsVolumeOnEveryWaveformAndClampsInsteadOfWrapping) {
    for (Waveform w :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        ClipDescription d;
        d.layers = {tone(w, w == Waveform::Noise ? 0 : 220, w == Waveform::Noise ? 0 : 220, 0, 0.2f, 0.5f)};
        int p = peak(rendered(d, "x").samples());
        // The anti-alias step correction may overshoot square and saw slightly.
        EXPECT_GT(p, 0.45 * 32767) << int(w);
        EXPECT_LT(p, 0.56 * 32767) << int(w);
    }
    ClipDescription loud;
    // Two equal sines in phase at full volume add up to twice full scale.
    loud.layers = {tone(Waveform::Sine, 100, 100, 0, 0.1f, 1), tone(Waveform::Sine, 100, 100, 0, 0.1f, 1)};
    bh::AudioClip clip = rendered(loud, "loud");
    EXPECT_EQ(peak(clip.samples()), 32767);
    // Summing to twice full scale must hold at the rails: a wrapped sample would flip sign mid-crest.
    auto s = clip.samples();
    const size_t crest = bh::kSampleRate / 400;  // a quarter period of 100 Hz
    // The doubled sine is beyond full scale from 30 to 150 degrees, samples 37 to 183 of a period
    // of 441, so 60 samples either side of 110 stay inside the flat part.
    for (size_t i = crest - 60; i <= crest + 60; ++i) ASSERT_EQ(s[i], 32767) << i;
    for (size_t i = 3 * crest - 60; i <= 3 * crest + 60; ++i) ASSERT_EQ(s[i], -32767) << i;
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    const bh::Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Point {
        float t;
        // For a length of 1 the release starts at 1 - 0.2 = 0.8. The attack is straight, but decay
        // and release are curved: halfway through the decay the level is 0.5 + 0.5 * 0.5 * 0.5 =
        // 0.625, halfway through the release 0.5 * 0.25 = 0.125.
        float level;
    } points[] = {{0, 0},       {0.05f, 0.5f},  {0.1f, 1},   {0.15f, 0.625f}, {0.2f, 0.5f}, {0.5f, 0.5f},
                  {0.8f, 0.5f}, {0.9f, 0.125f}, {0.999f, 0}, {1.0f, 0},       {-0.1f, 0}};
    for (const Point& p : points) EXPECT_NEAR(bh::envelope_level(e, p.t, 1.0f), p.level, 0.01) << "t=" << p.t;

    // The rendered samples carry the same shape: the loudest sample near a point matches its level.
    ClipLayer l = tone(Waveform::Sine, 1000, 1000, 0, 1, 0.8f);
    l.envelope = e;
    ClipDescription d;
    d.layers = {l};
    bh::AudioClip clip = rendered(d, "env");  // the samples live as long as the clip
    auto s = clip.samples();
    auto window_peak = [&](float t) {
        size_t at = static_cast<size_t>(t * bh::kSampleRate);
        // Dividing by full scale and by the layer's volume of 0.8 gives back the envelope level.
        return peak(s.subspan(at, 44)) / 32767.0 / 0.8;  // one 1 kHz period
    };
    EXPECT_NEAR(window_peak(0.1f), 1.0, 0.02);
    EXPECT_NEAR(window_peak(0.5f), 0.5, 0.02);
    EXPECT_LT(window_peak(0.05f), window_peak(0.09f));
    EXPECT_LT(peak(s.subspan(s.size() - 20)), 20);
}

TEST(Synth, SweepMovesPitchEvenlyAndNoiseCutOffDullsIt) {
    ClipDescription flat;
    flat.layers = {tone(Waveform::Sine, 440, 440, 0, 1)};
    EXPECT_NEAR(zero_crossings(rendered(flat, "flat").samples()), 880, 2);

    // 200 Hz to 800 Hz over a second, in even pitch steps: 400 Hz at the middle.
    ClipDescription up;
    up.layers = {tone(Waveform::Triangle, 200, 800, 0, 1)};
    bh::AudioClip clip = rendered(up, "up");
    auto s = clip.samples();
    const size_t tenth = bh::kSampleRate / 10;
    int first = zero_crossings(s.subspan(0, tenth));
    int middle = zero_crossings(s.subspan(s.size() / 2 - tenth / 2, tenth));
    int last = zero_crossings(s.subspan(s.size() - tenth));
    EXPECT_NEAR(first, 2 * 0.1 * 215, 6);  // mean pitch over the first tenth
    // A sweep in even hertz would pass 500 Hz here and give 100 crossings instead of 80, outside
    // the tolerance.
    EXPECT_NEAR(middle, 2 * 0.1 * 400, 6);
    EXPECT_NEAR(last, 2 * 0.1 * 745, 8);

    ClipDescription white, dull;
    white.layers = {tone(Waveform::Noise, 0, 0, 0, 0.5f)};
    dull.layers = {tone(Waveform::Noise, 500, 500, 0, 0.5f)};
    EXPECT_GT(zero_crossings(rendered(white, "w").samples()),
              3 * zero_crossings(rendered(dull, "d").samples()));
    // Noise is seeded, so a clip renders the same samples every time.
    EXPECT_TRUE(std::ranges::equal(rendered(white, "w").samples(), rendered(white, "w").samples()));
}

TEST(Synth, RefusesWhatItCannotRender) {
    struct Case {
        const char* what;
        // Layers come first in the braces and the duration second, as in the last row with 3600 s.
        ClipDescription d;
        const char* error;
    } cases[] = {
        {"no layers", {}, "at least one layer"},
        {"zero length", {{tone(Waveform::Sine, 440, 440, 0, 0)}}, "layer 1: length must be above 0"},
        {"pitch above half the rate",
         {{tone(Waveform::Sine, 440, 440, 0, 1), tone(Waveform::Saw, 30000, 440, 0, 1)}},
         "layer 2: freq must be above 0 and below 22050"},
        {"sustain above full",
         {{[] {
             auto l = tone(Waveform::Sine, 440, 440, 0, 1);
             l.envelope.sustain = 2;
             return l;
         }()}},
         "sustain must be from 0 to 1"},
        {"minutes of samples", {{tone(Waveform::Sine, 440, 440, 0, 1)}, 3600}, "more than the 60 s allowed"},
    };
    for (const Case& c : cases) {
        const auto clip = bh::render_clip(c.d, "bad");
        EXPECT_FALSE(clip) << c.what;
        EXPECT_NE(clip.error.find(c.error), std::string::npos) << c.what << ": " << clip.error;
        EXPECT_EQ(clip.error.rfind("bad: ", 0), 0u) << clip.error;
    }
}

TEST(Synth, WavHeaderDescribesMono16BitPcm) {
    bh::AudioClip clip("c", {1, -2, 32767});
    auto b = bh::encode_wav(clip);
    ASSERT_EQ(b.size(), 44u + 6u);
    auto u32 = [&](size_t at) {
        // The top byte becomes a uint32_t before the shift, which makes the whole result unsigned
        // instead of an int that could turn negative.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes: 50 - 8 = 42.
    EXPECT_EQ(u32(4), 42u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), uint32_t(bh::kSampleRate));
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 6u);
    // Samples start at byte 44 and take 2 bytes each, so the second is at 46.
    EXPECT_EQ(u16(46), 0xfffe);  // -2, little-endian two's complement
}
