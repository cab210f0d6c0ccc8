// The basketball screen played through the pointer: the drag threshold both ways, the throw's
// velocity, the countdown, the distance steps after a goal and a fail, the first deciding contact,
// trace dots, and the bot. Also the way there from the main screen and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BasketballBot.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/views/BasketDistanceLabel.h"
#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "game/sidemodes/basketball/TraceScript.h"
#include "game/sidemodes/basketball/ball_script.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;
using State = basketball_manager::State;

/// Hands the input service the events a test queues for the next frame.
class Finger final : public bh::InputSource {
  public:
    std::vector<bh::InputEvent> next;
    void poll(uint64_t, std::vector<bh::InputEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
};

std::string temp_trace(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("bowhold-" + name + "-" + std::to_string(::getpid()) + ".jsonl"))
        .string();
}

std::vector<std::string> lines_of(const std::string& path, const std::string& event) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
    return out;
}

struct Court {
    std::string trace_path = temp_trace("basketball");
    GameSceneHarness h{1, false, trace_path};
    Finger* finger = nullptr;

    Court() {
        finger = &h.world.service<bh::Input>()->set_source(std::make_unique<Finger>());
        h.world.time().set_target_frame_rate(30);
        EXPECT_TRUE(h.world.load_scene_now("BasketballScene"));
        h.world.step();
    }
    ~Court() { std::filesystem::remove(trace_path); }
    std::vector<std::string> lines(const std::string& event) {
        h.trace->flush();
        return lines_of(trace_path, event);
    }

    basketball_manager& m() { return *basketball_manager::instance; }
    bh::Vec2 screen_of(bh::Vec2 world) { return m().maincamera->world_to_screen({world.x, world.y, 0}); }
    /// What the input makes of a screen point: the manager's finger point there.
    bh::Vec2 world_of(bh::Vec2 screen) { return m().maincamera->screen_to_world(screen).xy(); }
    void frame(bh::InputEvent::Kind kind, bh::Vec2 screen) {
        finger->next.push_back({0, kind, screen, {}, false});
        h.world.step();
    }
    void press(bh::Vec2 s) { frame(bh::InputEvent::Kind::Down, s); }
    void move(bh::Vec2 s) { frame(bh::InputEvent::Kind::Move, s); }
    void release(bh::Vec2 s) { frame(bh::InputEvent::Kind::Up, s); }
    void tap(bh::Vec2 s) {
        press(s);
        release(s);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) h.world.step();
    }
    bool previews_shown() {
        for (auto& b : m().trajectoryballs_List)
            if (!b->active_self()) return false;
        return true;
    }
    bool previews_hidden() {
        for (auto& b : m().trajectoryballs_List)
            if (b->active_self()) return false;
        return true;
    }
    bh::Vec2 ball() { return m().basketball->transform().position().xy(); }
    /// Starts play and presses at `at`, ready to drag.
    void start_and_press(bh::Vec2 at) {
        tap({900, 400});
        ASSERT_EQ(m().state, State::탭대기모드);
        press(at);
        ASSERT_EQ(m().state, State::발사준비모드);
    }
    /// Throws with velocity v from the current step, through the pointer.
    void throw_with(bh::Vec2 v) {
        const bh::Vec2 pull = v / m().velScaler;
        const bh::Vec2 at{900, 300};
        const bh::Vec2 to = screen_of(world_of(at) - pull);
        press(at);
        move(to);
        move(to);
        release(to);
        ASSERT_EQ(m().state, State::지켜보기);
    }
    /// The velocity that drops the ball into the basket from the current step.
    bh::Vec2 goal_velocity() { return *app::goal_throw(m(), h.world); }
    int trace_dots() {
        int n = 0;
        h.world.for_each_object([&](bh::GameObject& o) { n += o.get_component<TraceScript>() != nullptr; });
        return n;
    }
};

TEST(Basketball, OpensBeforeStartAtStepZeroAndAsksForSixtyFrames) {
    Court c;
    EXPECT_EQ(c.m().state, State::게임시작전);
    EXPECT_EQ(c.m().curDistanceNum, 0);
    EXPECT_EQ(c.h.world.time().target_frame_rate(), 60);
    EXPECT_TRUE(c.m().beforeObj->active_self());
    EXPECT_FALSE(c.m().timeObj->active_self());
    // Enough authored steps, each farther from the hoop and seen wider than the last.
    ASSERT_GE(c.m().startpos_List.size(), 6u);
    ASSERT_EQ(c.m().camerapos_List.size(), c.m().startpos_List.size());
    ASSERT_EQ(c.m().camera_orthogonalsize_List.size(), c.m().startpos_List.size());
    for (size_t i = 1; i < c.m().startpos_List.size(); ++i) {
        EXPECT_LT(c.m().startpos_List[i].x, c.m().startpos_List[i - 1].x) << i;
        EXPECT_GT(c.m().camera_orthogonalsize_List[i], c.m().camera_orthogonalsize_List[i - 1]) << i;
    }
}

TEST(Basketball, ExactlyTheThresholdChangesNothingFromEitherLaunchState) {
    Court c;
    const bh::Vec2 at{900, 300};
    c.start_and_press(at);
    const bh::Vec2 first = c.m().get_Firstpos();
    EXPECT_EQ(first, c.world_of(at));

    // The threshold set to the drag about to be made: not greater, so launch-ready holds.
    const bh::Vec2 edge{800, 360};
    c.m().threshold_val = bh::distance(first, c.world_of(edge));
    c.move(edge);
    EXPECT_EQ(c.m().state, State::발사준비모드);
    EXPECT_TRUE(c.previews_hidden());

    c.move({700, 420});
    EXPECT_EQ(c.m().state, State::리얼발사준비모드);
    EXPECT_TRUE(c.previews_shown());
    // Back to exactly the threshold: not less, so real launch-ready holds too.
    c.move(edge);
    EXPECT_EQ(c.m().state, State::리얼발사준비모드);

    // Inside: the preview goes and the ball is held at its start; out again it comes back.
    c.move({880, 310});
    EXPECT_EQ(c.m().state, State::발사준비모드);
    EXPECT_TRUE(c.previews_hidden());
    c.move({870, 320});
    EXPECT_EQ(c.ball(), c.m().start_position());
    c.move({600, 500});
    EXPECT_EQ(c.m().state, State::리얼발사준비모드);
    EXPECT_TRUE(c.previews_shown());
    EXPECT_EQ(c.m().get_Firstpos(), first);

    // A release within the threshold throws nothing and keeps the step and the countdown.
    c.move({890, 305});
    const float left = c.m().lefttime;
    c.release({890, 305});
    EXPECT_EQ(c.m().state, State::탭대기모드);
    EXPECT_LT(c.m().lefttime, left);
    EXPECT_TRUE(c.lines("throw").empty());
}

TEST(Basketball, PreviewLiesOnTheBallisticPathOfTheDrag) {
    Court c;
    const bh::Vec2 at{900, 300};
    c.start_and_press(at);
    const bh::Vec2 finger{650, 450};
    c.move(finger);  // past the threshold
    c.move(finger);  // computes the velocity and places the preview
    const bh::Vec2 v = (c.m().get_Firstpos() - c.world_of(finger)) * c.m().velScaler;
    EXPECT_EQ(c.m().get_velvec(), v);
    const bh::Vec2 g = c.h.world.service<bh::PhysicsWorld>()->gravity() * c.m().basketball_gravityscale;
    for (size_t i = 0; i < c.m().trajectoryballs_List.size(); ++i) {
        const float t =
            c.m().trajectory_first_elapsedtime + static_cast<float>(i) * c.m().trajectory_interval_time;
        const bh::Vec2 want = g * (0.5f * t * t) + v * t + c.m().start_position();
        const bh::Vec2 got = c.m().trajectoryballs_List[i]->transform().position().xy();
        EXPECT_NEAR(got.x, want.x, 1e-4f) << i;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << i;
    }
}

TEST(Basketball, ReleaseThrowsWithTheDragOfItsOwnFrameAndThePathShowsFromTheFirstFrame) {
    {
        // Out past the threshold and let go at once: the throw is that drag's, not none.
        Court c;
        c.start_and_press({900, 300});
        c.move({600, 500});
        ASSERT_EQ(c.m().state, State::리얼발사준비모드);
        const bh::Vec2 v = (c.m().get_Firstpos() - c.world_of({600, 500})) * c.m().velScaler;
        EXPECT_EQ(c.m().get_velvec(), v);
        // The path shown in that first frame starts at the ball.
        const float t0 = c.m().trajectory_first_elapsedtime;
        const bh::Vec2 near = c.m().trajectoryballs_List[0]->transform().position().xy();
        EXPECT_LT(bh::distance(near, c.m().start_position()), v.length() * t0 + 0.1f);
        c.release({600, 500});
        EXPECT_EQ(c.m().state, State::지켜보기);
        EXPECT_EQ(c.m().basketball_rb->velocity(), v);
        EXPECT_EQ(c.m().basketball_rb->gravity_scale(), c.m().basketball_gravityscale);
    }
    {
        // Out, in, out the other way and let go at once: the last drag throws.
        Court c;
        c.start_and_press({900, 300});
        c.move({700, 400});
        c.move({700, 400});
        const bh::Vec2 earlier = c.m().get_velvec();
        c.move({895, 302});
        ASSERT_EQ(c.m().state, State::발사준비모드);
        c.move({1100, 600});
        ASSERT_EQ(c.m().state, State::리얼발사준비모드);
        c.release({1100, 650});  // the finger moves on in the release frame too
        const bh::Vec2 v = (c.m().get_Firstpos() - c.world_of({1100, 650})) * c.m().velScaler;
        EXPECT_EQ(c.m().basketball_rb->velocity(), v);
        EXPECT_NE(v, earlier);
        const auto throws = c.lines("throw");
        ASSERT_EQ(throws.size(), 1u);
        // The preview traced with the throw lies on the thrown path.
        const float t = c.m().trajectory_first_elapsedtime;
        const bh::Vec2 p0 = c.m().start_position() + v * t + c.m().flight_gravity() * (0.5f * t * t);
        const size_t at = throws[0].find("\"preview\":[[");
        ASSERT_NE(at, std::string::npos) << throws[0];
        const std::string first = throws[0].substr(at + 12);
        EXPECT_NEAR(std::stod(first), p0.x, 1e-4) << throws[0];
        EXPECT_NEAR(std::stod(first.substr(first.find(',') + 1)), p0.y, 1e-4) << throws[0];
    }
}

TEST(Basketball, AFlickLetGoAsItCrossesTheThresholdThrowsNothingAndLeavesNothingArmed) {
    Court c;
    c.start_and_press({900, 300});
    // The drag's only move comes with the release, far past the threshold.
    c.finger->next.push_back({0, bh::InputEvent::Kind::Move, {500, 600}, {}, false});
    c.release({500, 600});
    EXPECT_EQ(c.m().state, State::탭대기모드);
    EXPECT_TRUE(c.previews_hidden());
    // The next plain tap is a press and a release within the threshold: still no throw.
    c.tap({700, 400});
    EXPECT_EQ(c.m().state, State::탭대기모드);
    c.steps(5);
    EXPECT_TRUE(c.lines("throw").empty());
    EXPECT_TRUE(c.h.world.service<bh::AdNetwork>()->display().overlay_shown() == false);
}

TEST(Basketball, AFlatThrowUnderTheRimReachesTheNetFromTheSideAndScoresNothing) {
    Court c;
    c.tap({900, 400});
    c.throw_with({4.96f, 4.75f});
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state != State::지켜보기; }, 400));
    EXPECT_EQ(c.m().state, State::Fail);
    EXPECT_TRUE(c.lines("goal").empty());
}

TEST(Basketball, TheBestDistanceIsKeptInItsFileAcrossVisits) {
    std::string kept;
    {
        Court c;
        const auto file = c.h.data_dir / "basketball_best.txt";
        EXPECT_FALSE(c.m().best_distance());
        c.tap({900, 400});
        c.throw_with(c.goal_velocity());
        ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::GoalIn; }, 300));
        ASSERT_TRUE(c.m().best_distance());
        const float d = c.m().hoop_rim.x - c.m().startpos_List[0].x;
        EXPECT_NEAR(*c.m().best_distance(), d, 0.005f);
        std::ifstream in(file);
        std::getline(in, kept);
        char want[32];
        std::snprintf(want, sizeof want, "best %.2f", static_cast<double>(d));
        EXPECT_EQ(kept, want);

        // The screen opened again (a restart reads the same file) shows it before any goal.
        ASSERT_TRUE(c.h.world.load_scene_now("BasketballScene"));
        c.steps(2);
        ASSERT_TRUE(c.m().best_distance());
        EXPECT_NEAR(*c.m().best_distance(), d, 0.005f);
        const bh::Text* best =
            c.h.world.find("Best")->transform().find("Text")->game_object().get_component<bh::Text>();
        EXPECT_EQ(best->text, "BEST DISTANCE  " + content::BasketDistanceLabel::metres(d));

        // A folder in the file's place: the goal is scored, the best said to be unsaved.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        c.m().bestPath.clear();
        c.tap({900, 400});
        c.throw_with(c.goal_velocity());
        ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::탭대기모드; }, 300));
        c.throw_with(c.goal_velocity());  // from step 1: farther than the kept best
        ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::GoalIn; }, 300));
        c.steps(2);
        EXPECT_NEAR(*c.m().best_distance(), d, 0.005f);
        EXPECT_NE(c.m().best_error().find("basketball_best.txt"), std::string::npos) << c.m().best_error();
        EXPECT_EQ(best->text, "BEST DISTANCE NOT SAVED");
    }
}

TEST(Basketball, CountdownSwingsOnceAtHalfTimeAndRunsOutAfterFiveSecondsOfWaiting) {
    Court c;
    // The frames the countdown takes, in the float steps it counts in.
    const float dt = c.h.world.time().fixed_delta_time();
    int half_frame = 0, out_frame = 0;
    float left = c.m().maxtime;
    for (int k = 1; out_frame == 0; ++k) {
        left -= dt;
        if (!half_frame && left < c.m().maxtime * 0.5f) half_frame = k;
        if (left < 0) out_frame = k;
    }
    c.tap({900, 400});  // the countdown starts in the press frame and counts from the next
    c.steps(0);
    int frames_counted = 1;  // the release frame counted once already
    auto& anim = *c.m().timeObj_ani;
    // Through tap-wait and a drag held in launch-ready: both count.
    for (; frames_counted < half_frame - 1; ++frames_counted) c.steps(1);
    EXPECT_FALSE(anim.was_triggered("swingstart"));
    c.press({900, 300});
    ++frames_counted;
    ASSERT_EQ(frames_counted, half_frame);
    EXPECT_EQ(anim.triggers().size(), 1u);
    for (; frames_counted < out_frame - 1; ++frames_counted) c.steps(1);
    EXPECT_EQ(c.m().state, State::발사준비모드);
    c.steps(1);
    EXPECT_EQ(c.m().state, State::Fail);
    EXPECT_EQ(c.m().DisplayText->text, "Time is Up!");
    EXPECT_TRUE(c.m().DisplayObj->active_self());
    EXPECT_FALSE(c.m().timeObj->active_self());
    EXPECT_EQ(anim.triggers().size(), 1u);
    EXPECT_EQ(c.lines("countdown_half").size(), 1u);
    ASSERT_EQ(c.lines("fail").size(), 1u);
    EXPECT_NE(c.lines("fail")[0].find("\"reason\":\"time\""), std::string::npos);
}

TEST(Basketball, CountdownStandsStillInFlight) {
    Court c;
    c.tap({900, 400});
    c.steps(10);
    c.throw_with({1.0f, 9.0f});  // straight up: a long flight
    const float frozen = c.m().lefttime;
    c.steps(30);
    EXPECT_EQ(c.m().state, State::지켜보기);
    EXPECT_EQ(c.m().lefttime, frozen);
}

TEST(Basketball, AGoalMovesOnAStepAndAFailStartsAgainFromStepZero) {
    Court c;
    c.tap({900, 400});
    c.throw_with(c.goal_velocity());
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state != State::지켜보기; }, 300));
    ASSERT_EQ(c.m().state, State::GoalIn);
    EXPECT_EQ(c.m().DisplayText->text, c.m().SuccessComment);
    // The ball falls through the net onto the floor meanwhile: decided already, so ignored.
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::탭대기모드; }, 200));
    EXPECT_TRUE(c.lines("fail").empty());
    EXPECT_EQ(c.m().curDistanceNum, 1);
    EXPECT_EQ(c.ball(), c.m().startpos_List[1].xy());
    EXPECT_EQ(c.m().maincamera->transform().position(), c.m().camerapos_List[1]);
    EXPECT_EQ(c.m().maincamera->orthographic_size, c.m().camera_orthogonalsize_List[1]);
    EXPECT_TRUE(c.m().timeObj->active_self());
    EXPECT_GT(c.m().lefttime, c.m().maxtime - 0.05f);  // restarted at full length

    // A throw at the floor fails; the before-start screen brings step 0 and an interstitial.
    c.throw_with({0.5f, -4.0f});
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::Fail; }, 100));
    EXPECT_EQ(c.m().DisplayText->text, c.m().FaileComment_notgoal);
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::게임시작전; }, 200));
    EXPECT_EQ(c.m().curDistanceNum, 0);
    EXPECT_EQ(c.ball(), c.m().startpos_List[0].xy());
    EXPECT_EQ(c.m().maincamera->orthographic_size, c.m().camera_orthogonalsize_List[0]);
    EXPECT_TRUE(c.m().beforeObj->active_self());
    c.steps(2);
    const bh::Text* best =
        c.h.world.find("Best")->transform().find("Text")->game_object().get_component<bh::Text>();
    EXPECT_EQ(best->text.rfind("BEST DISTANCE", 0), 0u) << best->text;
    EXPECT_TRUE(c.h.world.service<bh::AdNetwork>()->display().overlay_shown());
    EXPECT_EQ(c.lines("goal").size(), 1u);
    EXPECT_NE(c.lines("goal")[0].find("\"step\":0"), std::string::npos);
}

TEST(Basketball, OnlyContactsWhileWatchingDecideAndTheFirstOneWins) {
    Court c;
    ball_script& ball = *c.m().basketball->get_component<ball_script>();
    bh::Collider& floor = *c.h.world.find_with_tag("bottom")->get_component<bh::Collider>();
    bh::Collider& basket = *c.h.world.find_with_tag("goalin")->get_component<bh::Collider>();
    bh::Collision on_floor;
    on_floor.collider = &floor;

    c.tap({900, 400});
    ball.on_collision_enter(on_floor);
    ball.on_trigger_enter(basket);
    EXPECT_EQ(c.m().state, State::탭대기모드);  // not in flight: nothing happens

    c.throw_with({1.0f, 9.0f});
    ball.on_collision_enter(on_floor);
    ball.on_trigger_enter(basket);
    EXPECT_EQ(c.m().state, State::Fail);

    c.h.run_until([&] { return c.m().state == State::게임시작전; }, 200);
    c.h.run_until([&] { return !c.h.world.service<bh::AdNetwork>()->display().overlay_shown(); }, 400);
    c.tap({900, 400});
    c.throw_with({1.0f, 9.0f});
    // Coming down from over the rim, as a basket does.
    c.m().basketball->transform().set_position({c.m().hoop_rim.x, c.m().hoop_rim.y + 0.2f, 0});
    c.m().basketball_rb->set_velocity({0, -3});
    ball.on_trigger_enter(basket);
    ball.on_collision_enter(on_floor);
    EXPECT_EQ(c.m().state, State::GoalIn);
    EXPECT_EQ(c.lines("fail").size(), 1u);
    EXPECT_EQ(c.lines("goal").size(), 1u);
}

TEST(Basketball, TraceDotsAppearOnlyInFlightAndGoAway) {
    Court c;
    c.tap({900, 400});
    c.steps(20);
    EXPECT_EQ(c.trace_dots(), 0);
    c.throw_with({1.0f, 9.0f});
    const int flight = 30;
    c.steps(flight);
    ASSERT_EQ(c.m().state, State::지켜보기);
    // One dot per interval of fixed steps, one fixed step a frame.
    // One dot each time the interval, counted down in fixed steps (one a frame), drops below 0.
    int period = 0;
    for (float t = c.m().basketball->get_component<ball_script>()->tracemake_intervalTime; t >= 0; ++period)
        t -= c.h.world.time().fixed_delta_time();
    EXPECT_NEAR(c.trace_dots(), flight / period, 1);
    c.h.run_until([&] { return c.m().state != State::지켜보기; }, 300);
    c.steps(80);
    EXPECT_EQ(c.trace_dots(), 0);
}

std::vector<std::string> autoplay_run(const std::string& trace, uint64_t seed, int frames) {
    {
        GameSceneHarness h(seed, false, trace);
        app::install_autoplay(h.world);
        EXPECT_TRUE(h.world.load_scene_now("BasketballScene"));
        for (int i = 0; i < frames; ++i) h.world.step();
    }
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(Basketball, TheBotScoresFromSeveralStepsMissesSometimesAndRepeatsItself) {
    const std::string a = temp_trace("bb-bot-a"), b = temp_trace("bb-bot-b");
    const auto first = autoplay_run(a, 3, 4000);
    std::set<std::string> steps;
    for (const auto& l : lines_of(a, "goal")) steps.insert(l.substr(l.find("\"step\"")));
    EXPECT_GE(steps.size(), 4u);
    EXPECT_GE(lines_of(a, "fail").size(), 1u);
    EXPECT_EQ(autoplay_run(b, 3, 4000), first);
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

bh::Vec2 centre_of(bh::World& w, const std::string& name) {
    return w.find(name)->get_component<bh::RectTransform>()->screen_rect().center();
}

TEST(ModeList, LeadsFromTheMainScreenToEachModeAndBackWithoutStartingABattle) {
    GameSceneHarness h;
    auto& finger = h.world.service<bh::Input>()->set_source(std::make_unique<Finger>());
    auto tap = [&](bh::Vec2 at) {
        finger.next.push_back({0, bh::InputEvent::Kind::Down, at, {}, false});
        h.world.step();
        finger.next.push_back({0, bh::InputEvent::Kind::Up, at, {}, false});
        h.world.step();
        h.world.step();  // lays out a screen loaded at the end of the last
    };
    ASSERT_TRUE(h.load());
    h.world.step();
    Savedatamanager::instance->Userdata->coin(1234);

    int starts = 0;
    for (const char* mode : {"BasketballScene", "FlightScene"}) {
        // Each visit home builds the main screen afresh; count the taps that start a battle on it.
        const content::MainUi& ui = content::published<content::GameSceneHandles>(h.world)->ui;
        ui.tap_to_start->add_listener([&] { ++starts; });
        tap(ui.modes->get_component<bh::RectTransform>()->screen_rect().center());
        EXPECT_EQ(starts, 0) << mode;
        ASSERT_EQ(h.world.current_scene().name(), "ModeListScene") << mode;
        tap(centre_of(h.world, mode));
        ASSERT_EQ(h.world.current_scene().name(), mode);
        tap(centre_of(h.world, "BackButton"));
        ASSERT_EQ(h.world.current_scene().name(), "ModeListScene") << mode;
        tap(centre_of(h.world, "BackButton"));
        ASSERT_EQ(h.world.current_scene().name(), "GameScene") << mode;
    }
    EXPECT_EQ(Savedatamanager::instance->Userdata->coin(), 1234);
}

TEST(ModeList, ListsOnlyTheModesThisBuildHas) {
    GameSceneHarness h;
    // A world that knows the list but not the basketball screen.
    bh::World bare;
    bh::UiSystem::install(bare);
    bare.scenes().add("ModeListScene", *h.world.scenes().find("ModeListScene"));
    ASSERT_TRUE(bare.load_scene_now("ModeListScene"));
    EXPECT_EQ(bare.find("BasketballScene"), nullptr);
    ASSERT_TRUE(h.world.load_scene_now("ModeListScene"));
    EXPECT_NE(h.world.find("BasketballScene"), nullptr);
}

}  // namespace

namespace {

// Every throw ends as a goal or a fail: full-screen drags in each direction from several steps,
// and a ball that would never come down (no gravity) ends as a miss once it has flown too long.
TEST(Basketball, EveryThrowEndsAsAGoalOrAFailFromAnyStep) {
    const bh::Vec2 corners[][2] = {{{10, 10}, {1270, 710}},  {{1270, 10}, {10, 710}},
                                   {{10, 710}, {1270, 10}},  {{1270, 710}, {10, 10}},
                                   {{10, 360}, {1270, 360}}, {{640, 10}, {640, 710}}};
    for (int step : {0, 2, 5}) {
        for (const auto& drag : corners) {
            SCOPED_TRACE(std::to_string(step) + ": from " + std::to_string(drag[0].x) + "," +
                         std::to_string(drag[0].y));
            Court c;
            c.tap({900, 400});
            for (int goals = 0; goals < step; ++goals) {
                c.throw_with(c.goal_velocity());
                ASSERT_TRUE(c.h.run_until([&] { return c.m().state == State::탭대기모드; }, 600));
            }
            c.press(drag[0]);
            c.move({640, 360});
            c.move(drag[1]);
            c.release(drag[1]);
            ASSERT_EQ(c.m().state, State::지켜보기);
            EXPECT_TRUE(c.h.run_until(
                [&] { return c.m().state == State::Fail || c.m().state == State::GoalIn; }, 60 * 9));
        }
    }
    Court c;
    c.tap({900, 400});
    c.m().basketball_gravityscale = 0;
    c.throw_with({0, 5});
    ASSERT_TRUE(c.h.run_until([&] { return c.m().state != State::지켜보기; }, 60 * 9));
    EXPECT_EQ(c.m().state, State::Fail);
    EXPECT_EQ(c.m().DisplayText->text, c.m().FaileComment_notgoal);
}

}  // namespace
