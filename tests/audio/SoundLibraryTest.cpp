/*
 * Checks the game's synthesized sounds as a set: that the names asked for exist, that levels and
 * lengths stay within bounds, and that the music joins its own start smoothly. It also compares
 * two ways of making the clips, all at once through render_sound_library and on demand through
 * rendered_sounds, which must agree sample for sample. The last test shows the deferred clip
 * behind this on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Sounds.h"
#include "content/sounds/SoundLibrary.h"

TEST(SoundLibrary, EveryClipTheGamePlaysIsThere) {
    const auto& lib = content::sound_library();
    std::vector<std::string> wanted = {"buttonclick",   "shopbowchanged", "getcoin", "tick",
                                       "whenFire",      "bgmclip",        "rock",    "monster_hit",
                                       "monster_death", "levelup"};
    // The bow sounds come from the game's own name lists, so a name added there without a clip
    // fails here.
    wanted.insert(wanted.end(), content::kBowFireSounds.begin(), content::kBowFireSounds.end());
    wanted.insert(wanted.end(), content::kBowHitSounds.begin(), content::kBowHitSounds.end());
    for (const auto& name : wanted) EXPECT_TRUE(lib.contains(name)) << name;
}

TEST(SoundLibrary, EveryClipIsAudibleShortAndNeverClips) {
    for (const auto& [name, clip] : content::render_sound_library()) {
        ASSERT_TRUE(clip) << name;
        auto s = clip.samples();
        int peak = 0;
        double energy = 0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(int(v)));
            energy += double(v) * v;
        }
        // Root mean square as a share of full scale. It catches a clip that has one loud spike but
        // is otherwise nearly silent, which the peak test would pass.
        double rms = std::sqrt(energy / double(s.size())) / 32767;
        EXPECT_LT(peak, 32767 * 0.95) << name << " reaches full scale";
        EXPECT_GT(peak, 32767 * 0.15) << name << " is too quiet";
        EXPECT_GT(rms, 0.02) << name;
        EXPECT_LE(clip.length(), name == "bgmclip" ? 8.0 : 1.0) << name;
    }
}

TEST(SoundLibrary, MusicLoopsWithoutAClick) {
    auto clips = content::render_sound_library();
    auto s = clips.at("bgmclip").samples();
    EXPECT_DOUBLE_EQ(clips.at("bgmclip").length(), 8.0);
    // Every note has faded out by the loop point and the first ones rise from nothing, so the end
    // meets the start near silence instead of jumping.
    EXPECT_LT(std::abs(int(s.front())), 100);
    EXPECT_LT(std::abs(int(s.back())), 100);
    // Largest step between neighbouring samples over the first and last 63 steps; a big one would
    // be heard as a click.
    int jump = 0;
    for (size_t i = 1; i < 64; ++i)
        jump = std::max({jump, std::abs(s[i] - s[i - 1]), std::abs(s[s.size() - i] - s[s.size() - i - 1])});
    EXPECT_LT(jump, 300);
}

// The game's clips are made when first played; until then their lengths are already right, and
// what they play is what rendering at once would give.
TEST(SoundLibrary, TheGamesClipsRenderOnFirstUseToTheSameSamples) {
    const auto eager = content::render_sound_library();
    const auto& game = content::rendered_sounds();
    ASSERT_EQ(game.size(), eager.size());
    // Equal sizes plus a lookup of each eager name prove that both maps hold the same names.
    for (const auto& [name, clip] : eager) {
        const bh::AudioClip& lazy = game.at(name);
        EXPECT_EQ(lazy.sample_count(), clip.sample_count()) << name;
        EXPECT_TRUE(std::ranges::equal(lazy.samples(), clip.samples())) << name;
    }
}

TEST(SoundLibrary, ADeferredClipRendersOnceWhenItsSamplesAreWanted) {
    int renders = 0;
    // The count of 3 is given up front and must match what the function returns, since length is
    // answered from it without rendering.
    bh::AudioClip clip("beep", 3, [&renders] {
        ++renders;
        return std::vector<int16_t>{1, 2, 3};
    });
    bh::AudioClip copy = clip;
    EXPECT_DOUBLE_EQ(copy.length(), 3.0 / bh::kSampleRate);
    EXPECT_EQ(renders, 0);
    // The copy triggers the render and the original then reuses it, so copies share one result.
    EXPECT_EQ(copy.samples()[2], 3);
    EXPECT_EQ(clip.samples().size(), 3u);
    EXPECT_EQ(renders, 1);
}
