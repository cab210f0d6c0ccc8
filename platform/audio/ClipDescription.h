#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bh {

/// The shape of one layer's oscillator.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay, sustain, release. Attack rises from 0 to 1, decay falls to the sustain level,
/// which holds until the last `release` seconds of the layer fade it to 0.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
};

/// One layer of a clip: an oscillator over a stretch of the clip, shaped by an envelope.
struct ClipLayer {
    Waveform wave = Waveform::Sine;
    /// Pitch in Hz at the layer's start and end (a sweep when they differ, even in pitch steps).
    /// For noise it is the cut-off of a low-pass filter instead; 0 leaves the noise white.
    float freq_start = 440;
    float freq_end = 440;
    /// Seconds from the clip's start to the layer's start, and the layer's length.
    float start = 0;
    float length = 0.1f;
    float volume = 0.5f;
    Envelope envelope;
};

/// A clip as a recipe: layers mixed together, rendered to PCM when the game loads.
struct ClipDescription {
    std::vector<ClipLayer> layers;
    /// Seconds; 0 means up to the end of the last layer. Layers past it are cut off.
    float duration = 0;
    /// Applied to the mix; anything beyond full scale is clamped, never wrapped.
    float gain = 1;
};

/// The longest clip a description may ask for, so a typo cannot allocate minutes of samples.
inline constexpr float kMaxClipSeconds = 60;

/// The clip's length in seconds: the set duration, else the end of the last layer.
float clip_duration(const ClipDescription& d);

/// Whether the description can be rendered; a failure says what is wrong ("layer 2: ...").
Status validate(const ClipDescription& d);

/// Reads the short text form of a clip, one statement a line; `#` starts a comment.
///
///     duration 0.3
///     gain 0.9
///     saw freq=220..110 start=0 length=0.2 volume=0.4 adsr=0.005,0.05,0.3,0.1
///     noise freq=3000 length=0.05 volume=0.2
///     notes triangle step=0.25 volume=0.3 adsr=0.01,0.1,0.6,0.05 seq=C5,E5,G5:2,-,E5
///
/// A layer line names its waveform (sine, square, triangle, saw, noise) and sets any of freq
/// (`A` or `A..B` for a sweep), start, length, volume and adsr. A `notes` line lays out one
/// layer per note of `seq`, each `step` seconds apart from `start`; `:N` holds a note N steps and
/// `-` rests a step. A fault fails with "<where>:<line>: <what>".
Result<ClipDescription> parse_clip(std::string_view text, std::string_view where);

/// A note name such as "A4", "C#5" or "Bb3" as a frequency in Hz (A4 = 440), or 0 if it is not one.
float note_frequency(std::string_view name);

}  // namespace bh
