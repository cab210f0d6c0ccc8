/*
 * Turns the text recipe of a clip into a list of layers and checks that they can be rendered.
 * parse_clip cuts the text into lines, parse_line splits a line into words, and parse_layer_line
 * feeds each key=value pair to a LineParser before it appends layers to the description. Errors
 * travel up as strings in which empty means success, and parse_clip adds the place. layer_error
 * runs while a line is read, so that a fault is tied to its line, and again in validate, which can
 * also be given a description that was not parsed.
 */
#include "platform/audio/ClipDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/audio/AudioClip.h"

namespace bh {

namespace {

// The order must match the Waveform enumerators, because parse_wave casts the index found here
// straight to the enum: "triangle" at index 2 becomes Waveform::Triangle.
constexpr std::string_view kWaveNames[] = {"sine", "square", "triangle", "saw", "noise"};

std::optional<Waveform> parse_wave(std::string_view s) {
    for (size_t i = 0; i < std::size(kWaveNames); ++i)
        if (s == kWaveNames[i]) return static_cast<Waveform>(i);
    return std::nullopt;
}

// The whole text has to be consumed, so "3x" fails, and so does a leading plus sign, which
// from_chars does not accept. It does read "inf" and "nan", hence the finite test.
std::optional<float> parse_number(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Runs of separators yield no empty pieces, so "1,,2" gives two parts. The pieces are views into
// the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view s, std::string_view seps) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find_first_of(seps, i);
        if (j == std::string_view::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::string layer_error(const ClipLayer& l) {
    auto bad = [](std::string_view what, float v) { return std::string(what) + " " + std::to_string(v); };
    // Written as a negation so that a NaN length is refused too.
    if (!(l.length > 0)) return bad("length must be above 0, got", l.length);
    if (l.start < 0) return bad("start must be 0 or more, got", l.start);
    if (l.volume < 0) return bad("volume must be 0 or more, got", l.volume);
    // Samples cannot represent a pitch at or above half the sample rate. Noise may go down to 0,
    // since its freq is a filter cut-off. The messages spell the limit out, so they must change
    // along with kSampleRate.
    const float nyquist = kSampleRate / 2.0f;
    const float low = l.wave == Waveform::Noise ? 0.0f : 1e-3f;
    for (float f : {l.freq_start, l.freq_end})
        if (f < low || f >= nyquist)
            return bad(l.wave == Waveform::Noise ? "noise freq (cut-off) must be 0 to below 22050 Hz, got"
                                                 : "freq must be above 0 and below 22050 Hz, got",
                       f);
    const Envelope& e = l.envelope;
    if (e.attack < 0 || e.decay < 0 || e.release < 0) return "adsr times must be 0 or more";
    if (e.sustain < 0 || e.sustain > 1) return bad("adsr sustain must be from 0 to 1, got", e.sustain);
    return {};
}

// Reads "key=value" pairs of one line into a layer; `notes` lines also take step and seq.
struct LineParser {
    // A key left out keeps ClipLayer's default: a bare "sine" line is 440 Hz for 0.1 s at volume
    // 0.5.
    ClipLayer layer;
    float step = 0;
    std::vector<std::string_view> seq;
    bool is_notes = false;

    // Stores one pair and returns an error text or an empty string. is_notes must be set
    // beforehand, as it decides which keys are known. Ranges are left to the caller, which tests
    // them once all pairs are in.
    std::string apply(std::string_view key, std::string_view value) {
        auto number = [&](float& into) -> std::string {
            auto v = parse_number(value);
            if (!v) return quoted(key) + " needs a number, got " + quoted(value);
            into = *v;
            return {};
        };
        if (key == "start") return number(layer.start);
        if (key == "length") {
            if (is_notes) return "a notes line takes its lengths from step and holds, not length";
            return number(layer.length);
        }
        if (key == "volume") return number(layer.volume);
        if (key == "freq") {
            if (is_notes) return "a notes line takes its pitches from seq, not freq";
            // "440.5..220" splits at index 5, as a single decimal point does not match. Without
            // dots, npos makes substr take the whole value and both ends get the same pitch.
            size_t dots = value.find("..");
            auto a = parse_number(value.substr(0, dots));
            auto b = dots == std::string_view::npos ? a : parse_number(value.substr(dots + 2));
            if (!a || !b) return "freq needs a number or a sweep like 440..220, got " + quoted(value);
            layer.freq_start = *a;
            layer.freq_end = *b;
            return {};
        }
        if (key == "adsr") {
            auto parts = split(value, ",");
            std::optional<float> v[4];
            // Parsing stops at four parts to stay within v; the count test then refuses too few as
            // well as too many.
            for (size_t i = 0; i < parts.size() && i < 4; ++i) v[i] = parse_number(parts[i]);
            if (parts.size() != 4 || !v[0] || !v[1] || !v[2] || !v[3])
                return "adsr needs four numbers attack,decay,sustain,release, got " + quoted(value);
            layer.envelope = {*v[0], *v[1], *v[2], *v[3]};
            return {};
        }
        if (is_notes && key == "step") return number(step);
        if (is_notes && key == "seq") {
            seq = split(value, ",");
            return seq.empty() ? "seq needs at least one note" : "";
        }
        return "unknown key " + quoted(key) +
               (is_notes ? " (known: start, step, seq, volume, adsr)"
                         : " (known: freq, start, length, volume, adsr)");
    }
};

// One note of a seq: a name with an optional ":steps" hold, or "-" for a rest.
std::string read_note(std::string_view token, float& freq, int& steps) {
    size_t colon = token.find(':');
    steps = 1;
    if (colon != std::string_view::npos) {
        auto n = parse_number(token.substr(colon + 1));
        // "G5:2" holds for 2 steps; "G5:1.5" fails because it differs from its floor, and "G5:0"
        // because it is below 1.
        if (!n || *n < 1 || *n != std::floor(*n))
            return "note hold in " + quoted(token) + " must be a whole number of steps";
        steps = static_cast<int>(*n);
        token = token.substr(0, colon);
    }
    // The hold is already cut off here, so "-:3" rests three steps. A frequency of 0 without an
    // error is what tells the caller of a rest.
    if (token == "-") {
        freq = 0;
        return {};
    }
    freq = note_frequency(token);
    return freq > 0 ? "" : quoted(token) + " is not a note like C4, F#5 or Bb3, or - for a rest";
}

// Needs at least one word. A notes line that fails midway can leave its earlier notes in d;
// parse_clip then drops the whole description.
std::string parse_layer_line(const std::vector<std::string_view>& words, ClipDescription& d) {
    LineParser p;
    size_t first = 1;
    p.is_notes = words[0] == "notes";
    std::string_view wave_name = p.is_notes ? (words.size() > 1 ? words[1] : "") : words[0];
    auto wave = parse_wave(wave_name);
    if (!wave)
        return (p.is_notes ? "notes needs a waveform, got " + quoted(wave_name)
                           : "unknown statement " + quoted(words[0])) +
               " (waveforms: sine, square, triangle, saw, noise; also duration, gain, notes)";
    if (p.is_notes && *wave == Waveform::Noise) return "notes cannot be played on noise";
    p.layer.wave = *wave;
    if (p.is_notes) first = 2;
    std::vector<std::string_view> seen;
    for (size_t i = first; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string_view::npos || eq == 0) return "expected key=value, got " + quoted(words[i]);
        std::string_view key = words[i].substr(0, eq);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return quoted(key) + " is set twice";
        seen.push_back(key);
        if (auto e = p.apply(key, words[i].substr(eq + 1)); !e.empty()) return e;
    }
    if (!p.is_notes) {
        if (auto e = layer_error(p.layer); !e.empty()) return e;
        d.layers.push_back(p.layer);
        return {};
    }
    if (!(p.step > 0)) return "a notes line needs step= above 0";
    if (p.seq.empty()) return "a notes line needs seq=";
    // With start=0, step=0.25 and seq=C5,G5:2,-,E5 the notes begin at 0, 0.25 and 1.0: the hold
    // moves time on by 0.5 and the rest by 0.25.
    float at = p.layer.start;
    for (std::string_view token : p.seq) {
        float freq = 0;
        int steps = 1;
        if (auto e = read_note(token, freq, steps); !e.empty()) return e;
        if (freq > 0) {
            // The copy carries the line's waveform, volume and envelope, so each note has its own
            // attack and release.
            ClipLayer note = p.layer;
            note.start = at;
            note.length = p.step * static_cast<float>(steps);
            note.freq_start = note.freq_end = freq;
            if (auto e = layer_error(note); !e.empty()) return e;
            d.layers.push_back(note);
        }
        at += p.step * static_cast<float>(steps);
    }
    return {};
}

std::string parse_line(std::string_view line, ClipDescription& d) {
    // Counting \r as a separator keeps it off the last word of a line that ends in CRLF.
    auto words = split(line, " \t\r");
    if (words.empty()) return {};
    if (words[0] == "duration" || words[0] == "gain") {
        if (words.size() != 2) return quoted(words[0]) + " needs one number";
        // Only the syntax is tested here; validate refuses negative values later. A repeated
        // statement replaces the earlier value.
        auto v = parse_number(words[1]);
        if (!v) return quoted(words[0]) + " needs a number, got " + quoted(words[1]);
        (words[0] == "gain" ? d.gain : d.duration) = *v;
        return {};
    }
    return parse_layer_line(words, d);
}

}  // namespace

float clip_duration(const ClipDescription& d) {
    if (d.duration > 0) return d.duration;
    float end = 0;
    for (const ClipLayer& l : d.layers) end = std::max(end, l.start + l.length);
    return end;
}

Status validate(const ClipDescription& d) {
    if (d.layers.empty()) return fail("a clip needs at least one layer");
    if (d.duration < 0) return fail("duration must be 0 or more, got " + std::to_string(d.duration));
    if (d.gain < 0) return fail("gain must be 0 or more, got " + std::to_string(d.gain));
    // Layers count from 1 in the message, and each sounding note of a notes line is a layer of its
    // own.
    for (size_t i = 0; i < d.layers.size(); ++i)
        if (auto e = layer_error(d.layers[i]); !e.empty())
            return fail("layer " + std::to_string(i + 1) + ": " + e);
    if (float len = clip_duration(d); len > kMaxClipSeconds)
        return fail("clip is " + std::to_string(len) + " s long, more than the " +
                    std::to_string(int(kMaxClipSeconds)) + " s allowed");
    return ok();
}

Result<ClipDescription> parse_clip(std::string_view text, std::string_view where) {
    ClipDescription d;
    int line_no = 0;
    size_t pos = 0;
    // The last line needs no newline: nl becomes text.size(), pos goes one past it and the loop
    // ends.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (auto e = parse_line(line, d); !e.empty())
            return fail(std::string(where) + ":" + std::to_string(line_no) + ": " + e);
    }
    if (auto valid = validate(d); !valid) return fail(std::string(where) + ": " + valid.error);
    return d;
}

// Counts semitones from A4, twelve to a doubling. For "Bb3", B is 11, the flat makes it 10, and
// -12 + 10 - 9 = -11 semitones gives about 233.1 Hz.
float note_frequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semis = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semis += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must remain. The length is tested first, so "Bb" returns before name[2]
    // would be read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    int octave = name[i] - '0';
    int from_a4 = (octave - 4) * 12 + semis - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(from_a4) / 12.0f);
}

}  // namespace bh
