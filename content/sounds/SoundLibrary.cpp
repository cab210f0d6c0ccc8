/*
 * Turns short text recipes into playable clips, so effects and music are synthesised from numbers
 * instead of loaded from recordings. The recipes sit in a constant table under their clip names,
 * and a second table gives further names to clips of the first. sound_library parses them into
 * descriptions on first use and keeps these for the rest of the run; render_sound_library walks
 * the descriptions and renders them into a new map that the caller owns. A recipe that does not
 * parse throws out of either function, whereas a description that gives no clip when rendered
 * leaves a default one under its name.
 */
#include "content/sounds/SoundLibrary.h"

#include <stdexcept>
#include <utility>

namespace content {

namespace {

// Each recipe: one layer a line (waveform, then freq, start, length, volume, adsr), or a notes
// line for melodies. Volumes are kept so that layers summed stay below full scale.
constexpr std::pair<const char*, const char*> kRecipes[] = {
    // --- interface ------------------------------------------------------------------------------
    {"buttonclick", R"(
        sine freq=1800..900 length=0.045 volume=0.45 adsr=0.001,0.035,0,0.008
        noise freq=6000 length=0.012 volume=0.25 adsr=0.0005,0.008,0,0.003
    )"},
    {"tick", R"(
        # a dry blip; it repeats every frame while EXP counts up, so it must be shorter than two frames
        triangle freq=1760 length=0.028 volume=0.35 adsr=0.001,0.02,0,0.006
    )"},
    {"shopbowchanged", R"(
        noise freq=1500..6000 length=0.16 volume=0.5 adsr=0.04,0.06,0.4,0.06
        sine freq=1047 start=0.06 length=0.22 volume=0.25 adsr=0.003,0.12,0.2,0.08
        sine freq=1568 start=0.06 length=0.22 volume=0.12 adsr=0.003,0.1,0.1,0.08
    )"},
    {"getcoin", R"(
        square freq=988 length=0.07 volume=0.16 adsr=0.002,0.03,0.7,0.01
        square freq=1319 start=0.07 length=0.28 volume=0.16 adsr=0.002,0.2,0.2,0.06
        sine freq=2637 start=0.07 length=0.2 volume=0.08 adsr=0.002,0.15,0,0.04
    )"},
    {"gauge_full", R"(
        # the bow at full draw: a bright double click, short enough not to hide the release
        square freq=2400 length=0.02 volume=0.18 adsr=0.0005,0.012,0,0.005
        sine freq=3200 start=0.035 length=0.03 volume=0.3 adsr=0.0005,0.02,0,0.008
    )"},
    {"levelup", R"(
        notes square start=0 step=0.07 volume=0.14 adsr=0.003,0.05,0.6,0.02 seq=C5,E5,G5,C6:4
        notes triangle start=0 step=0.07 volume=0.25 adsr=0.003,0.05,0.6,0.02 seq=C4,E4,G4,C5:4
        sine freq=2093 start=0.21 length=0.3 volume=0.1 adsr=0.01,0.2,0.2,0.08
    )"},
    // --- the battle -----------------------------------------------------------------------------
    {"rock", R"(
        # the column struck: a dull stony knock
        noise freq=900..250 length=0.2 volume=0.8 adsr=0.001,0.08,0.2,0.09
        sine freq=130..70 length=0.18 volume=0.5 adsr=0.001,0.1,0.1,0.06
    )"},
    {"monster_hit", R"(
        square freq=320..170 length=0.09 volume=0.15 adsr=0.002,0.05,0.3,0.03
        noise freq=2500 length=0.05 volume=0.35 adsr=0.001,0.03,0,0.02
    )"},
    {"monster_death", R"(
        square freq=420..90 length=0.38 volume=0.15 adsr=0.005,0.15,0.5,0.15
        noise freq=1400..200 length=0.3 volume=0.4 adsr=0.005,0.1,0.3,0.15
        sine freq=180..60 start=0.05 length=0.3 volume=0.3 adsr=0.01,0.15,0.2,0.1
    )"},
    // --- bows: firing -----------------------------------------------------------------------------
    {"fire_woodenbow", R"(
        # string twang and the arrow's whoosh
        triangle freq=190..150 length=0.16 volume=0.45 adsr=0.001,0.1,0.1,0.05
        noise freq=3500..700 length=0.2 volume=0.45 adsr=0.01,0.1,0.3,0.07
    )"},
    {"fire_coolbow", R"(
        triangle freq=260..220 length=0.15 volume=0.4 adsr=0.001,0.09,0.1,0.05
        noise freq=5000..1200 length=0.2 volume=0.4 adsr=0.01,0.1,0.3,0.07
        sine freq=1400..2100 start=0.02 length=0.18 volume=0.12 adsr=0.01,0.1,0.3,0.06
    )"},
    {"fire_blackbow", R"(
        saw freq=110..85 length=0.2 volume=0.3 adsr=0.001,0.12,0.1,0.06
        noise freq=2500..400 length=0.25 volume=0.55 adsr=0.01,0.12,0.3,0.09
    )"},
    {"fire_firebow", R"(
        noise freq=900..3000 length=0.3 volume=0.5 adsr=0.02,0.15,0.4,0.1
        saw freq=90..70 length=0.3 volume=0.15 adsr=0.02,0.15,0.4,0.1
        triangle freq=200..160 length=0.12 volume=0.35 adsr=0.001,0.08,0.1,0.04
    )"},
    {"fire_bombbow", R"(
        sine freq=150..60 length=0.22 volume=0.6 adsr=0.001,0.15,0.1,0.06
        noise freq=2000..500 length=0.22 volume=0.4 adsr=0.01,0.1,0.3,0.08
    )"},
    {"fire_thunderbow", R"(
        saw freq=1400..180 length=0.18 volume=0.25 adsr=0.001,0.1,0.2,0.06
        noise freq=7000..1500 length=0.2 volume=0.35 adsr=0.002,0.1,0.3,0.07
        square freq=2200..3300 length=0.1 volume=0.06 adsr=0.001,0.06,0,0.03
    )"},
    // --- bows: hits -------------------------------------------------------------------------------
    {"hit_woodenbow", R"(
        # an arrow thunking into its mark
        sine freq=240..90 length=0.1 volume=0.6 adsr=0.001,0.06,0.1,0.03
        noise freq=1800 length=0.04 volume=0.5 adsr=0.001,0.025,0,0.012
    )"},
    {"hit_coolbow", R"(
        sine freq=260..100 length=0.1 volume=0.55 adsr=0.001,0.06,0.1,0.03
        noise freq=2500 length=0.04 volume=0.4 adsr=0.001,0.025,0,0.012
        sine freq=1760 start=0.01 length=0.2 volume=0.15 adsr=0.002,0.12,0.1,0.06
    )"},
    {"hit_blackbow", R"(
        sine freq=180..60 length=0.14 volume=0.65 adsr=0.001,0.08,0.15,0.05
        noise freq=1200 length=0.06 volume=0.55 adsr=0.001,0.04,0,0.015
    )"},
    {"hit_firebow", R"(
        # a burst of flame
        noise freq=2500..300 length=0.4 volume=0.7 adsr=0.005,0.12,0.4,0.22
        sine freq=110..50 length=0.25 volume=0.45 adsr=0.002,0.12,0.2,0.1
    )"},
    {"hit_bombbow", R"(
        # the explosion: a sharp crack, a boom and a rumble dying away
        noise length=0.03 volume=0.35 adsr=0.0005,0.02,0,0.008
        noise freq=2200..150 length=0.7 volume=0.75 adsr=0.002,0.2,0.35,0.4
        sine freq=95..32 length=0.5 volume=0.5 adsr=0.002,0.25,0.2,0.2
    )"},
    {"hit_thunderbow", R"(
        # a thunder crack with a rolling tail
        noise length=0.09 volume=0.6 adsr=0.0005,0.05,0.2,0.03
        saw freq=600..60 length=0.25 volume=0.18 adsr=0.001,0.12,0.2,0.1
        noise freq=900..120 start=0.03 length=0.6 volume=1.8 adsr=0.03,0.2,0.4,0.3
    )"},
    // --- arrow effects ----------------------------------------------------------------------------
    {"blast_bomb", R"(
        # the blast's own tail under the bomb's hit: debris and a low roll
        noise freq=1200..120 start=0.04 length=0.6 volume=0.5 adsr=0.01,0.2,0.3,0.3
        sine freq=70..30 length=0.55 volume=0.45 adsr=0.005,0.25,0.3,0.2
    )"},
    {"blast_thunder", R"(
        # the thunder rolling away after the crack
        noise freq=600..90 start=0.08 length=0.9 volume=1.2 adsr=0.08,0.3,0.5,0.4
        sine freq=55..38 start=0.08 length=0.7 volume=0.3 adsr=0.05,0.3,0.4,0.3
    )"},
    // --- basketball -------------------------------------------------------------------------------
    {"basket_throw", R"(
        # a soft push and the ball's whoosh
        sine freq=140..90 length=0.1 volume=0.45 adsr=0.002,0.06,0.1,0.03
        noise freq=900..2600 start=0.02 length=0.22 volume=0.35 adsr=0.04,0.1,0.2,0.08
    )"},
    {"basket_rim", R"(
        # the iron ring struck: a bright clang that rings on a little
        square freq=880 length=0.25 volume=0.08 adsr=0.001,0.08,0.3,0.12
        sine freq=1320 length=0.35 volume=0.25 adsr=0.001,0.15,0.2,0.18
        noise freq=4000 length=0.03 volume=0.3 adsr=0.0005,0.02,0,0.01
    )"},
    {"basket_goal", R"(
        # the net's swish and a short rising cheer
        noise freq=6000..2000 length=0.25 volume=0.4 adsr=0.02,0.12,0.2,0.1
        notes triangle start=0.12 step=0.08 volume=0.25 adsr=0.003,0.05,0.6,0.03 seq=G5,C6,E6:3
    )"},
    {"basket_fail", R"(
        # a dull bounce on the boards and a falling buzz
        sine freq=110..60 length=0.16 volume=0.55 adsr=0.001,0.08,0.1,0.06
        square freq=220..110 start=0.12 length=0.4 volume=0.1 adsr=0.01,0.2,0.5,0.12
    )"},
    // --- flight ---------------------------------------------------------------------------------
    {"flight_engine", R"(
        # the plane's propeller drone; whole cycles only, so it loops without a seam at 0.8 s
        duration 0.8
        saw freq=75 length=0.8 volume=0.16 adsr=0,0,1,0
        square freq=150 length=0.8 volume=0.05 adsr=0,0,1,0
        noise freq=700 length=0.8 volume=0.18 adsr=0,0,1,0
    )"},
    {"missile_launch", R"(
        # a rocket lighting up and rushing away
        noise freq=800..4000 length=0.5 volume=0.55 adsr=0.02,0.2,0.4,0.2
        saw freq=220..520 length=0.35 volume=0.12 adsr=0.01,0.15,0.3,0.1
    )"},
    {"flight_explosion", R"(
        # the missile's blast: a crack, a boom and the rumble of the debris
        noise length=0.04 volume=0.4 adsr=0.0005,0.03,0,0.01
        noise freq=2600..120 length=0.9 volume=0.8 adsr=0.002,0.25,0.35,0.5
        sine freq=80..28 length=0.7 volume=0.55 adsr=0.002,0.3,0.2,0.3
    )"},
    // --- the duel ---------------------------------------------------------------------------------
    {"duel_shot", R"(
        # a tight string snap and a short, clean whoosh
        triangle freq=240..180 length=0.12 volume=0.45 adsr=0.001,0.08,0.1,0.04
        noise freq=4500..1500 length=0.16 volume=0.4 adsr=0.005,0.08,0.3,0.06
    )"},
    {"duel_head", R"(
        # a helmet struck: a bright clang over the thunk
        square freq=1318 length=0.16 volume=0.12 adsr=0.001,0.1,0.1,0.05
        sine freq=2637 length=0.22 volume=0.12 adsr=0.001,0.15,0.1,0.06
        sine freq=220..90 length=0.1 volume=0.55 adsr=0.001,0.06,0.1,0.03
    )"},
    {"duel_body", R"(
        # a dull thud into padding
        sine freq=160..70 length=0.14 volume=0.65 adsr=0.001,0.08,0.15,0.05
        noise freq=900 length=0.06 volume=0.4 adsr=0.001,0.04,0,0.015
    )"},
    {"duel_flyaway", R"(
        # the enemy thrown: a rising whistle and a tumble
        sine freq=500..1600 length=0.35 volume=0.18 adsr=0.01,0.2,0.4,0.1
        noise freq=2500..600 length=0.3 volume=0.3 adsr=0.01,0.15,0.3,0.1
    )"},
    {"duel_enemy_shot", R"(
        saw freq=200..140 length=0.14 volume=0.2 adsr=0.001,0.09,0.1,0.04
        noise freq=3000..900 length=0.2 volume=0.4 adsr=0.005,0.1,0.3,0.07
    )"},
    {"duel_win", R"(
        notes square start=0 step=0.08 volume=0.12 adsr=0.003,0.05,0.6,0.02 seq=G4,C5,E5:3
        notes triangle start=0 step=0.08 volume=0.25 adsr=0.003,0.05,0.6,0.02 seq=G3,C4,E4:3
    )"},
    {"duel_lose", R"(
        notes triangle start=0 step=0.14 volume=0.3 adsr=0.005,0.1,0.5,0.05 seq=E4,D4,A3:3
        sine freq=180..90 start=0.28 length=0.4 volume=0.2 adsr=0.01,0.2,0.3,0.1
    )"},
    // --- music ------------------------------------------------------------------------------------
    {"bgmclip", R"(
        # four bars at 120 beats a minute over C, Am, F, G; loops seamlessly at 8 s
        duration 8
        gain 0.75
        notes triangle step=0.25 volume=0.32 adsr=0.008,0.15,0.5,0.07 seq=E5:2,G5,A5,G5:2,E5:2,A4:2,C5,E5,D5:2,C5:2,A4:2,C5,F5,E5:2,D5:2,D5:2,G4,B4,D5:4
        notes sine step=0.25 volume=0.1 adsr=0.008,0.15,0.4,0.07 seq=E6:2,G6,A6,G6:2,E6:2,A5:2,C6,E6,D6:2,C6:2,A5:2,C6,F6,E6:2,D6:2,D6:2,G5,B5,D6:4
        notes triangle step=0.5 volume=0.32 adsr=0.005,0.2,0.4,0.08 seq=C3,G3,C3,G3,A2,E3,A2,E3,F2,C3,F2,C3,G2,D3,G2,D3
        notes sine step=2 volume=0.07 adsr=0.3,0.5,0.7,0.4 seq=G4,E4,F4,G4
        notes sine step=2 volume=0.07 adsr=0.3,0.5,0.7,0.4 seq=C4,C4,A3,B3
    )"},
};

// Clips that sound like another: the generic firing sound is the wooden bow's.
constexpr std::pair<const char*, const char*> kAliases[] = {{"whenFire", "fire_woodenbow"}};

}  // namespace

// Returns one shared map that callers can read but not change. Its keys are the names other code
// asks for, such as "getcoin" in the sandbox scene, so renaming a recipe means changing those
// strings as well: operator[] on the rendered map would quietly add a default clip for the old
// name. The map iterates in the order of its keys, not of the table.
const std::map<std::string, bh::ClipDescription>& sound_library() {
    // The lambda runs on the first call, and a call from another thread meanwhile waits for it, so
    // the parsing is done once. If it throws, the static stays uninitialised and the next call
    // starts again from an empty map: a half-filled library is never handed out.
    static const std::map<std::string, bh::ClipDescription> library = [] {
        std::map<std::string, bh::ClipDescription> out;
        for (const auto& [name, text] : kRecipes) {
            // Nothing in this loop checks that a looping clip fills its duration, so count when
            // editing one. In bgmclip the melody adds up to 32 steps of 0.25 s, the bass to 16 of
            // 0.5 s and each held line to 4 of 2 s, all 8 s. In flight_engine the tones fit whole
            // cycles into 0.8 s: 75 * 0.8 = 60 and 150 * 0.8 = 120. At 76 Hz it would be 60.8, and
            // the join would be heard.
            auto d = bh::parse_clip(text, std::string("sounds/") + name);
            // One bad recipe stops the whole library instead of leaving one sound out, so a typing
            // error shows at first use, even in a sound that is seldom played. The test must stay
            // ahead of the next line, which moves the value out of `d`.
            if (!d) throw std::runtime_error(d.error);
            // emplace keeps the entry already there when a key repeats: were "rock" listed twice,
            // the upper recipe would stay and the lower one, though parsed, would be dropped
            // without an error. A new recipe therefore needs a name not yet in the table.
            out.emplace(name, std::move(*d));
        }
        // Runs after the recipes because at() needs its target in the map and throws
        // std::out_of_range otherwise, so a misspelt target also stops the library. whenFire gets
        // its own copy of the description of fire_woodenbow. An alias may name an earlier alias
        // but not a later one, and one that shares a recipe's name changes nothing.
        for (const auto& [alias, name] : kAliases) out.emplace(alias, out.at(name));
        return out;
    }();
    return library;
}

// Renders the whole library on every call and caches nothing, so call it once and keep the clips
// you need, as the sandbox scene does, rather than once for each sound. Aliases are rendered again
// from their copied descriptions, under their own names. The first call may also throw, since it
// can be the one that parses the recipes.
std::map<std::string, bh::AudioClip> render_sound_library() {
    std::map<std::string, bh::AudioClip> out;
    // Every description was checked as the library was read: none is refused here.
    for (const auto& [name, d] : sound_library())
        out.emplace(name, bh::render_clip(d, name).value.value_or(bh::AudioClip{}));
    // The map now has the same keys as the library, even where rendering gave no value, because
    // value_or put a default AudioClip there. Finding a name here therefore does not prove that
    // its clip was rendered.
    return out;
}

}  // namespace content
