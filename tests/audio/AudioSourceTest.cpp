/*
 * Checks how long an audio source reports that it is playing, and how audio is installed with and
 * without a usable device. The fixture tests run on the silent backend, where stepping the world
 * in 0.02 s frames moves sound along, so lengths are compared as exact frame counts. The last two
 * tests use the device path and choose SDL's driver through an environment variable, which must be
 * set before the audio is created.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// Adding 0.5 before the cast rounds to the nearest sample instead of dropping a fraction.
bh::AudioClip clip_of(double seconds) {
    return bh::AudioClip("c",
                         std::vector<int16_t>(static_cast<size_t>(seconds * bh::kSampleRate + 0.5), 100));
}

// A world with the silent backend and one source on it, stepped in 0.02 s frames.
struct Speaker : ::testing::Test {
    // Owns the speaker object, so the raw source pointer is good only as long as this world.
    bh::World world;
    bh::AudioSource* source = nullptr;

    void SetUp() override {
        bh::install_audio(world, bh::AudioMode::Silent);
        world.step();
        source = &world.create_object("speaker").add_component<bh::AudioSource>();
    }
    // Frames, counting the current one, in which the source reports playing; stops looking at `limit`.
    int busy_frames(bh::AudioSource& s, int limit = 100) {
        // The source is asked before each step, so a sound started just before the call has its
        // first frame counted. A result equal to the limit means it was still playing.
        int n = 0;
        while (s.is_playing() && n < limit) {
            ++n;
            world.step();
        }
        return n;
    }
};

}  // namespace

TEST_F(Speaker, ClipIsBusyForItsLengthInFrames) {
    struct Case {
        double seconds;
        // Part frames round up: 0.03 s is one and a half frames and stays busy for 2, and 0.001 s
        // still takes 1.
        int frames;
    } cases[] = {{0.1, 5}, {0.02, 1}, {0.03, 2}, {0.5, 25}, {0.001, 1}};
    for (const Case& c : cases) {
        source->clip = clip_of(c.seconds);
        source->play();
        EXPECT_EQ(busy_frames(*source), c.frames) << c.seconds << " s";
    }
}

// Plays once in its first physics step, as a hit sound from a contact callback does.
struct StepPlayer : bh::Component {
    bh::AudioClip clip;
    bool done = false;
    void fixed_update() override {
        // Physics steps keep coming, and without this flag each would start the sound again and
        // the source would stay busy.
        if (done) return;
        done = true;
        get_component<bh::AudioSource>()->play_one_shot(clip);
    }
};

TEST_F(Speaker, SoundStartedInAPhysicsStepCountsFromThatFrame) {
    auto& player = source->game_object().add_component<StepPlayer>();
    player.clip = clip_of(0.1);
    world.step();
    // The step that started the sound uses up none of its time, so all 5 frames of 0.1 s are still
    // ahead.
    EXPECT_EQ(busy_frames(*source), 5);
}

TEST_F(Speaker, BusyTimeIsScaledGameTime) {
    source->clip = clip_of(0.1);
    source->play();
    world.time().set_time_scale(0);
    // 20 frames are 0.4 s unscaled, four times the clip, so only the stopped game time keeps it
    // busy.
    for (int i = 0; i < 20; ++i) world.step();
    EXPECT_TRUE(source->is_playing());
    world.time().set_time_scale(0.5f);
    // At half speed a frame advances 0.01 s, so 0.1 s takes 10 frames.
    EXPECT_EQ(busy_frames(*source), 10);
}

TEST_F(Speaker, OneShotOnABusySourceOverlapsAndKeepsItPlaying) {
    source->clip = clip_of(0.1);
    source->play();
    world.step();
    world.step();
    source->play_one_shot(clip_of(0.2));  // 2 frames into the clip
    EXPECT_EQ(busy_frames(*source), 10);  // the one-shot outlasts the clip and is not cut short

    // A one-shot neither interrupts nor restarts the clip: the clip still ends on time.
    source->play();
    world.step();
    source->play_one_shot(clip_of(0.02));
    // One of the clip's 5 frames has passed, leaving 4. A restart would give 5, and a cut to the
    // one-shot would give 1.
    EXPECT_EQ(busy_frames(*source), 4);
}

TEST_F(Speaker, PlayRestartsTheClip) {
    source->clip = clip_of(0.1);
    source->play();
    world.step();
    world.step();
    world.step();
    source->play();
    // Without the restart only 2 frames would be left after the three steps.
    EXPECT_EQ(busy_frames(*source), 5);
}

TEST_F(Speaker, LoopingPlaysUntilStoppedAndStopSilencesEverything) {
    source->clip = clip_of(0.05);
    source->loop = true;
    source->play();
    source->play_one_shot(clip_of(1));
    // 200 frames are 4 s, well past the 1 s one-shot, so by now only the loop can keep the source
    // busy.
    for (int i = 0; i < 200; ++i) world.step();
    EXPECT_TRUE(source->is_playing());
    source->stop();
    EXPECT_FALSE(source->is_playing());
    world.step();
    EXPECT_FALSE(source->is_playing());
}

TEST_F(Speaker, MuteKeepsASourceBusyAndNothingPlaysWithoutAClipOrWhileDisabled) {
    source->set_mute(true);
    source->clip = clip_of(0.1);
    source->play();
    EXPECT_EQ(busy_frames(*source), 5);

    source->clip = {};
    source->play();
    source->play_one_shot({});
    EXPECT_FALSE(source->is_playing());

    source->clip = clip_of(1);
    source->play();
    source->set_enabled(false);  // disabling stops it
    EXPECT_FALSE(source->is_playing());
    source->play();
    source->play_one_shot(clip_of(1));
    EXPECT_FALSE(source->is_playing());
}

TEST_F(Speaker, MusicSourceLoopsAndSwitchesFromTheStart) {
    auto& music = world.create_object("music").add_component<bh::MusicSource>();
    music.clip = clip_of(0.1);
    music.switch_music(true);
    // 50 frames last ten times the clip, and the test never sets loop itself.
    for (int i = 0; i < 50; ++i) world.step();
    EXPECT_TRUE(music.is_playing());
    music.switch_music(false);
    EXPECT_FALSE(music.is_playing());
    music.switch_music(true);
    EXPECT_TRUE(music.is_playing());
}

TEST(AudioInstall, NoDeviceLogsOneLineAndFallsBackToSilent) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv; afterwards that
    // pointer serves only to tell set from unset.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    bh::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    bh::World world;
    bh::AudioService& audio = bh::install_audio(world, bh::AudioMode::Device);
    // The sink holds a reference to the local lines, so it must be removed before they go out of
    // scope.
    bh::set_log_sink({});
    before ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");

    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(world.service<bh::AudioService>(), &audio);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
}

TEST(AudioInstall, DeviceBackendPlaysAndStops) {
    // SDL's dummy driver mixes in real time without hardware, so the device path runs anywhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = bh::make_device_audio();
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "no dummy audio driver in this SDL: " << device.error;
    std::shared_ptr<bh::AudioService> audio = *device;
    EXPECT_FALSE(audio->silent());
    bh::AudioClip clip = clip_of(2);
    bh::VoiceId looped = audio->start(clip, 0.5f, true);
    bh::VoiceId once = audio->start(clip, 1, false);
    ASSERT_NE(looped, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(audio->busy(looped));
    EXPECT_TRUE(audio->busy(once));
    audio->stop(looped);
    EXPECT_FALSE(audio->busy(looped));
    EXPECT_TRUE(audio->busy(once));
    // A stopped voice's channel may be reused; the old id must not see the new sound.
    bh::VoiceId next = audio->start(clip, 1, false);
    EXPECT_TRUE(audio->busy(next));
    EXPECT_FALSE(audio->busy(looped));
    // An empty clip gets no voice, which the id 0 reports.
    EXPECT_EQ(audio->start(bh::AudioClip(), 1, false), 0u);
}
