#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/Savedatamanager.h"
#include "game/screens/AudioManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

bh::AudioClip clip_of(const std::string& name, double seconds) {
    return bh::AudioClip(name, std::vector<int16_t>(static_cast<size_t>(seconds * bh::kSampleRate), 100));
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

/// A headless world with silent audio, a record (through the save manager) and an audio manager
/// with a music source and a pool of effect sources, as the scene builder makes them.
struct AudioFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<bh::World> world;
    std::shared_ptr<bh::Trace> trace;
    UserDataClass* rec = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("bowhold-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        bh::storage::set_data_dir_override(
            dir.string());  // a save manager that reads files reads none of ours
        world = std::make_unique<bh::World>();
        bh::install_audio(*world, bh::AudioMode::Silent);
        trace = std::make_shared<bh::Trace>();
        ASSERT_EQ(trace->open((dir / "trace.jsonl").string()).error, "");
        world->set_service(trace);
        world->scenes().add("A", [](bh::World&) {});
        world->scenes().add("B", [this](bh::World& w) { make_manager(w, 3); });
        world->load_scene_now("A");
        auto& save = world->create_object("save").add_component<Savedatamanager>();
        save.set_enabled(false);  // no countdown routine; the record is all we need
        save.Userdata = std::make_unique<UserDataClass>();
        rec = save.Userdata.get();
    }
    void TearDown() override {
        world.reset();
        bh::storage::set_data_dir_override("");
        fs::remove_all(dir);
    }

    AudioManager& make_manager(bh::World& w, int pool) {
        auto& o = w.create_object("AudioManager");
        // The sources first (children built before the manager is enabled, as in a scene build).
        auto& music_obj = w.create_object("bgm", &o.transform());
        auto& music = music_obj.add_component<bh::MusicSource>();
        music.clip = clip_of("bgmclip", 1.0);
        music.loop = false;  // a one-second track, so a restart can be seen from its end
        std::vector<bh::Ref<bh::AudioSource>> effects;
        for (int i = 0; i < pool; ++i)
            effects.emplace_back(
                &w.create_object("eff" + std::to_string(i), &o.transform()).add_component<bh::AudioSource>());
        o.set_active(false);  // fields are set before the manager's enable, as authored values are
        auto& m = o.add_component<AudioManager>();
        m.bgm_source = &music;
        m.eff_audio_list = effects;
        m.getcoin = clip_of("getcoin", 0.5);
        m.buttonclick = clip_of("buttonclick", 0.1);
        m.clip_library = {{"getcoin", m.getcoin}, {"hit_woodenbow", clip_of("hit_woodenbow", 0.2)}};
        o.set_active(true);
        return m;
    }

    std::string trace_text() {
        trace->close();
        std::ifstream in(dir / "trace.jsonl");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void step_seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += world->time().fixed_delta_time()) world->step();
    }
};

}  // namespace

TEST_F(AudioFixture, ARequestWhenEverySourceIsBusyIsDroppedAndNothingIsInterrupted) {
    AudioManager& m = make_manager(*world, 3);
    world->step();
    for (int i = 0; i < 3; ++i) m.Playeffectsound(m.getcoin);
    for (auto& s : m.eff_audio_list) EXPECT_TRUE(s->is_playing());
    m.Playeffectsound(m.buttonclick);  // all three busy: dropped
    step_seconds(0.3f);
    for (auto& s : m.eff_audio_list) EXPECT_TRUE(s->is_playing()) << "nothing is interrupted";
    step_seconds(0.3f);  // the coins have ended; a dropped click would not be heard now either
    for (auto& s : m.eff_audio_list) EXPECT_FALSE(s->is_playing());
    std::string t = trace_text();
    EXPECT_EQ(count_of(t, "\"event\":\"sound\",\"clip\":\"getcoin\""), 3);
    EXPECT_EQ(count_of(t, "\"clip\":\"buttonclick\""), 0) << "a dropped request is not traced";
}

TEST_F(AudioFixture, TheFirstIdleSourceInListOrderPlays) {
    AudioManager& m = make_manager(*world, 3);
    world->step();
    m.eff_audio_list[0]->play_one_shot(m.getcoin);
    m.eff_audio_list[2]->play_one_shot(m.getcoin);
    m.Playeffectsound(m.buttonclick);
    EXPECT_TRUE(m.eff_audio_list[1]->is_playing());
    step_seconds(0.2f);  // the click ended; the coins go on
    EXPECT_FALSE(m.eff_audio_list[1]->is_playing());
    m.Playeffectsound("hit_woodenbow");  // by the name that the bow tables give
    EXPECT_TRUE(m.eff_audio_list[1]->is_playing());
    m.Playeffectsound("no_such_clip");
    std::string t = trace_text();
    EXPECT_EQ(count_of(t, "\"event\":\"sound\""), 2);
    EXPECT_EQ(count_of(t, "\"clip\":\"hit_woodenbow\""), 1);
}

TEST_F(AudioFixture, WithEffectSoundsOffNoSourceIsTouchedAndPlayingOnesGoOn) {
    AudioManager& m = make_manager(*world, 2);
    world->step();
    m.Playeffectsound(m.getcoin);
    rec->Set_is_EffectSoundoff(true);
    EXPECT_TRUE(m.eff_audio_list[0]->is_playing()) << "switching off does not stop a sound";
    m.Playeffectsound(m.buttonclick);
    EXPECT_FALSE(m.eff_audio_list[1]->is_playing());
    rec->Set_is_EffectSoundoff(false);
    m.Playeffectsound(m.buttonclick);
    EXPECT_TRUE(m.eff_audio_list[1]->is_playing());
}

TEST_F(AudioFixture, TheMusicFollowsItsSwitchAndRestartsFromTheBeginning) {
    rec->Set_is_BgmSoundoff(true);
    AudioManager& m = make_manager(*world, 1);
    EXPECT_FALSE(m.bgm_source->is_playing()) << "stored switch off: no music at enable";
    rec->Set_is_BgmSoundoff(false);
    EXPECT_TRUE(m.bgm_source->is_playing());
    step_seconds(0.6f);
    rec->Set_is_BgmSoundoff(true);
    EXPECT_FALSE(m.bgm_source->is_playing()) << "off stops it at once";
    rec->Set_is_BgmSoundoff(false);
    step_seconds(0.6f);
    EXPECT_TRUE(m.bgm_source->is_playing()) << "on starts the one-second track from its beginning";
    rec->Set_is_BgmSoundoff(false);  // on while on: restarts
    step_seconds(0.6f);
    EXPECT_TRUE(m.bgm_source->is_playing());
    step_seconds(0.5f);
    EXPECT_FALSE(m.bgm_source->is_playing());
}

TEST_F(AudioFixture, ASceneWithASecondManagerKeepsTheMusicAndOneSubscriber) {
    AudioManager& first = make_manager(*world, 2);
    EXPECT_EQ(AudioManager::instance.get(), &first);
    EXPECT_EQ(rec->is_BgmSoundoffchange_Event().evevent.size(), 1u);
    world->step();
    step_seconds(0.6f);
    ASSERT_TRUE(first.bgm_source->is_playing());
    world->load_scene("B");  // builds a second manager with three sources
    world->step();
    world->step();
    EXPECT_EQ(AudioManager::instance.get(), &first);
    EXPECT_EQ(rec->is_BgmSoundoffchange_Event().evevent.size(), 1u);
    int managers = 0;
    world->for_each_object(
        [&](bh::GameObject& o) { managers += o.get_component<AudioManager>() != nullptr; });
    EXPECT_EQ(managers, 1) << "the duplicate removed its object";
    EXPECT_TRUE(first.bgm_source->is_playing());
    step_seconds(0.4f);  // 1.04 s after the start: a restart at the load would still be playing
    EXPECT_FALSE(first.bgm_source->is_playing()) << "the music was not restarted by the load";
    // The survivor still answers the switch, once.
    rec->Set_is_BgmSoundoff(false);
    EXPECT_TRUE(first.bgm_source->is_playing());
    first.Playeffectsound(first.getcoin);
    EXPECT_TRUE(first.eff_audio_list[0]->is_playing()) << "its sources survived with it";
}

TEST_F(AudioFixture, TheTickHasAVoiceOfItsOwnThatABusyPoolCannotTake) {
    AudioManager& m = make_manager(*world, 2);
    m.tick = clip_of("tick", 0.028);  // a little longer than a frame, as the shipped one
    m.tick_source = &world->create_object("tick", &m.transform()).add_component<bh::AudioSource>();
    world->step();
    const bh::AudioClip hum = clip_of("hum", 1.0);
    for (int i = 0; i < 2; ++i) m.Playeffectsound(hum);  // the whole pool busy for the whole count
    for (int frame = 0; frame < 30; ++frame) {
        m.Playeffectsound(m.tick);
        m.Playeffectsound(m.buttonclick);  // dropped: the pool stays busy
        world->step();
    }
    const std::string t = trace_text();
    EXPECT_EQ(count_of(t, "\"clip\":\"tick\""), 30) << "one tick a frame, each heard";
    EXPECT_EQ(count_of(t, "\"clip\":\"buttonclick\""), 0);
    for (auto& s : m.eff_audio_list) EXPECT_TRUE(s->is_playing()) << "the ticks took no pool source";
    rec->Set_is_EffectSoundoff(true);
    m.Playeffectsound(m.tick);
    EXPECT_EQ(count_of(trace_text(), "\"clip\":\"tick\""), 30) << "effects off silences the tick too";
}
