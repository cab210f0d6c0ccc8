/*
 * Checks the text form of a sound clip: bh::parse_clip turns lines of text into a ClipDescription
 * or an error message, and bh::note_frequency turns note names into hertz. One test reads a valid
 * text through and checks the fields it yields. The other two walk through tables of cases with an
 * expected message or pitch, so a further rule needs a further row.
 */
#include <gtest/gtest.h>

#include "platform/audio/ClipDescription.h"

using bh::ClipDescription;
using bh::Waveform;

TEST(ClipParse, ReadsLayersNotesAndSettings) {
    const char* text = R"(
        # a test clip
        duration 2
        gain 0.8
        saw freq=220..110 start=0.1 length=0.2 volume=0.4 adsr=0.005,0.05,0.3,0.1   # twang
        noise length=0.05
        notes triangle start=1 step=0.25 volume=0.3 seq=C5,-,E5:2,A4
    )";
    const auto parsed = bh::parse_clip(text, "test");
    ASSERT_TRUE(parsed) << parsed.error;
    const ClipDescription& d = *parsed;
    EXPECT_FLOAT_EQ(d.duration, 2);
    EXPECT_FLOAT_EQ(d.gain, 0.8f);
    // The saw, the noise and three notes; the rest in seq adds no layer of its own.
    ASSERT_EQ(d.layers.size(), 5u);

    const auto& saw = d.layers[0];
    EXPECT_EQ(saw.wave, Waveform::Saw);
    EXPECT_FLOAT_EQ(saw.freq_start, 220);
    EXPECT_FLOAT_EQ(saw.freq_end, 110);
    EXPECT_FLOAT_EQ(saw.start, 0.1f);
    EXPECT_FLOAT_EQ(saw.length, 0.2f);
    EXPECT_FLOAT_EQ(saw.envelope.sustain, 0.3f);
    EXPECT_FLOAT_EQ(saw.envelope.release, 0.1f);
    EXPECT_EQ(d.layers[1].wave, Waveform::Noise);

    // The rest takes a step, the held note two.
    struct Note {
        // With a step of 0.25 from 1: C5 starts at 1, the rest fills 1.25 to 1.5, E5:2 starts at
        // 1.5 and lasts 2 * 0.25 = 0.5, so A4 lands on 2.
        float start, length, freq;
    } notes[] = {{1, 0.25f, 523.25f}, {1.5f, 0.5f, 659.26f}, {2, 0.25f, 440}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& l = d.layers[2 + i];
        EXPECT_EQ(l.wave, Waveform::Triangle);
        EXPECT_FLOAT_EQ(l.start, notes[i].start) << i;
        EXPECT_FLOAT_EQ(l.length, notes[i].length) << i;
        EXPECT_NEAR(l.freq_start, notes[i].freq, 0.01) << i;
        EXPECT_FLOAT_EQ(l.volume, 0.3f);
    }
}

TEST(ClipParse, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"sinus freq=440", "clip:1: unknown statement 'sinus'"},
        {"sine freq=440\nsine lenght=0.2",
         "clip:2: unknown key 'lenght' (known: freq, start, length, volume, adsr)"},
        {"sine volume=loud", "clip:1: 'volume' needs a number, got 'loud'"},
        {"sine freq=440..", "clip:1: freq needs a number or a sweep like 440..220, got '440..'"},
        {"sine adsr=0.1,0.2,0.3", "clip:1: adsr needs four numbers"},
        {"sine length", "clip:1: expected key=value, got 'length'"},
        {"sine length=0.1 length=0.2", "clip:1: 'length' is set twice"},
        {"\n\nsquare length=0", "clip:3: length must be above 0"},
        {"saw freq=25000", "clip:1: freq must be above 0 and below 22050 Hz"},
        {"sine adsr=0,0,1.5,0", "clip:1: adsr sustain must be from 0 to 1"},
        {"duration", "clip:1: 'duration' needs one number"},
        {"gain much", "clip:1: 'gain' needs a number, got 'much'"},
        {"notes noise step=0.1 seq=C4", "clip:1: notes cannot be played on noise"},
        {"notes sine seq=C4", "clip:1: a notes line needs step= above 0"},
        {"notes sine step=0.1", "clip:1: a notes line needs seq="},
        {"notes sine step=0.1 seq=C4,H4", "clip:1: 'H4' is not a note like C4, F#5 or Bb3"},
        {"notes sine step=0.1 seq=C4:0", "clip:1: note hold in 'C4:0' must be a whole number of steps"},
        {"notes sine step=0.1 freq=440 seq=C4", "clip:1: a notes line takes its pitches from seq"},
        {"notes sine step=0.1 length=1 seq=C4", "clip:1: a notes line takes its lengths from step"},
        {"# only a comment", "clip: a clip needs at least one layer"},
        {"duration 120\nsine", "clip: clip is 120.000000 s long, more than the 60 s allowed"},
    };
    for (const Case& c : cases) {
        const auto parsed = bh::parse_clip(c.text, "clip");
        EXPECT_FALSE(parsed) << c.text;
        // rfind with position 0 looks at the very start alone, so the message may go on after the
        // expected part.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << parsed.error;
    }
}

TEST(ClipParse, NoteNames) {
    struct Case {
        const char* name;
        // 0 marks a name that is refused, such as one with a lower case letter or without an
        // octave. A9, which would be 14080 Hz, is refused too.
        float hz;
    } cases[] = {{"A4", 440},      {"A3", 220},      {"C4", 261.63f},  {"C#5", 554.37f},
                 {"Db5", 554.37f}, {"Bb3", 233.08f}, {"B8", 7902.13f}, {"H4", 0},
                 {"A", 0},         {"A9", 0},        {"a4", 0},        {"C#", 0}};
    for (const Case& c : cases) EXPECT_NEAR(bh::note_frequency(c.name), c.hz, 0.01) << c.name;
}
