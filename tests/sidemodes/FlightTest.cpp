/*
 * Checks the flight side mode at three depths: single calls of missile_step, the plane, missile
 * and camera alone in a bare world, and the finished FlightScene run through GameSceneHarness. The
 * bare-world tests change key state at once through Input::apply. The scene tests fill
 * QueuedInput, whose events arrive in the step that polls them, so an event has to be queued
 * before world.step(). Wing_Player::instance is static and therefore shared between tests. Tests
 * that read a trace file first end the harness or close its trace, then search the text for
 * events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bots/Autoplay.h"
#include "content/views/ParallaxLayer.h"
#include "game/sidemodes/BestScoreFile.h"
#include "game/sidemodes/flight/CameraScript.h"
#include "game/sidemodes/flight/FlightGame.h"
#include "game/sidemodes/flight/FlightMath.h"
#include "game/sidemodes/flight/MissileScript.h"
#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

// The expected values are worked out with this step. The first test sets it on its world, and the
// others rely on the world's default being the same 0.02 s. Fifty steps make one second.
constexpr float kDt = 0.02f;
// The movers multiply their speeds by 5, so the plane flies at 1.0 * 5 = 5 units a second and the
// missile at 1.5 * 5 = 7.5. The turn rate is in radians a second: one step turns the plane 0.02 *
// 3 = 0.06 rad, about 3.44 degrees.
constexpr float kSpeed = 1.0f, kTurn = 3.0f, kMissileSpeed = 1.5f;

// Gravity is switched off so that it adds nothing to the velocities the tests compare with figures
// worked out by hand.
bh::Rigidbody2DDef floating() {
    bh::Rigidbody2DDef def;
    def.gravity_scale = 0;
    return def;
}

/// A bare world with the movers alone: a plane at the origin (unless `with_plane` is false), a
/// camera following it, and a missile at `missile_at` whose body starts at `missile_velocity`.
struct Sky {
    bh::World world;
    bh::Input* input = nullptr;
    Wing_Player* plane = nullptr;
    MissileScript* missile = nullptr;
    bh::GameObject* camera = nullptr;
    // Counts calls of the subscriber that was added before the camera's. It would stay at zero if
    // the camera replaced the event's subscribers instead of joining them.
    int earlier_calls = 0;

    // Physics and input go into the world before the scene is built, because the builder adds
    // bodies. The builder captures `this` and stores pointers into the world, so a Sky has to stay
    // where it was constructed and must not be copied or moved.
    explicit Sky(bool with_plane = true, bh::Vec2 missile_at = {-5, 0}, bh::Vec2 missile_velocity = {0, 0}) {
        bh::install_physics(world);
        input = &bh::install_input(world);
        world.scenes().add("Sky", [this, with_plane, missile_at, missile_velocity](bh::World& w) {
            if (with_plane) build_plane(w);
            auto& m = w.create_object("Missile");
            m.transform().set_position(missile_at);
            auto& body = m.add_component<bh::Rigidbody2D>(floating());
            // The missile takes its heading from its velocity, so this start value decides which
            // way it counts as facing in its first step.
            body.set_velocity(missile_velocity);
            missile = &m.add_component<MissileScript>();
            missile->Missile_Speed = kMissileSpeed;
            missile->set_rigid(&body);
        });
        world.load_scene_now("Sky");
    }
    void build_plane(bh::World& w) {
        auto& p = w.create_object("Wing_Player");
        auto& body = p.add_component<bh::Rigidbody2D>(floating());
        plane = &p.add_component<Wing_Player>();
        plane->rgd2d = &body;
        plane->Player_Speed = kSpeed;
        plane->Player_Angle_Speed = kTurn;
        // A subscriber from before the camera's: the camera adds to it, it does not replace it.
        plane->PlayerMove_Event.add(*plane, [this](float, float) { ++earlier_calls; });
        camera = &w.create_object("Camera");
        // The start is off the plane in x and y so that following it shows as a change, while z =
        // -10 is the value the camera must keep.
        camera->transform().set_position({3, 4, -10});
        camera->add_component<CameraScript>().set_wingplayer(plane);
    }
    // Changes the key state at once, without waiting for a poll. The key stays held until a second
    // call with `down` false.
    void key(const std::string& name, bool down) {
        bh::InputEvent e;
        e.kind = bh::InputEvent::Kind::Key;
        e.key = name;
        e.key_down = down;
        input->apply(e);
    }
    bh::Vec2 velocity() const { return plane->rgd2d->velocity(); }
    // Taken from the velocity and not from the body's rotation. atan2 answers within -180 to 180,
    // so a plane flying left may read as either end; compare two headings with delta_angle, not by
    // subtraction.
    float heading_deg() const { return std::atan2(velocity().y, velocity().x) * flight::kRadToDeg; }
};

TEST(FlightPlane, FirstStepGoesFromHalfSpeedUpToFullSpeedAndNoKeyKeepsTheHeading) {
    Sky sky;
    sky.world.time().set_fixed_delta_time(kDt);
    sky.world.step();
    // The first run set (0, half speed); its first step keeps 90 degrees at five times the speed.
    EXPECT_NEAR(sky.velocity().x, 0, 1e-5f);
    EXPECT_FLOAT_EQ(sky.velocity().y, kSpeed * 5);
    EXPECT_FLOAT_EQ(sky.plane->rgd2d->rotation(), 90);
    EXPECT_EQ(Wing_Player::instance.get(), sky.plane);
    // Another second without a key: heading and speed must not drift as the velocity is turned
    // into an angle and back in repeated steps.
    for (int i = 0; i < 50; ++i) sky.world.step();
    EXPECT_NEAR(sky.heading_deg(), 90, 1e-3f);
    EXPECT_NEAR(sky.velocity().length(), kSpeed * 5, 1e-4f);
}

// Turning goes in whole steps of about 3.44 degrees. The longest swing here, from 90 to -90, takes
// about 53 of them, so 100 steps leave time to arrive and then to hover around the target.
TEST(FlightPlane, KeysTurnAFixedStepTowardTheirHeading) {
    struct Case {
        std::vector<const char*> keys;
        float target;
    };
    // With two keys down one of them wins: a over w, w over d and s over d. The targets are the
    // headings in degrees that the winning keys ask for.
    const Case cases[] = {{{"a", "w"}, 180}, {{"w", "d"}, 90}, {{"d"}, 0}, {{"s", "d"}, -90}, {{"a"}, 180}};
    const float step_deg = kDt * kTurn * flight::kRadToDeg;
    for (const Case& c : cases) {
        // A new sky for each case starts again from heading 90 with no key held over from the case
        // before.
        Sky sky;
        sky.world.step();  // flying up at full speed
        for (const char* k : c.keys) sky.key(k, true);
        float last = sky.heading_deg();
        for (int i = 0; i < 100; ++i) {
            sky.world.step();
            // delta_angle takes the short way round. A step from 178 to -178.6 counts as 3.4
            // degrees here, where plain subtraction would give 356.6.
            const float turned = std::fabs(flight::delta_angle(last, sky.heading_deg()));
            // Either a whole step or none (already on the target heading, up to rounding).
            EXPECT_TRUE(std::fabs(turned - step_deg) < 1e-2f || turned < 1e-3f) << c.target << " step " << i;
            EXPECT_NEAR(sky.velocity().length(), kSpeed * 5, 1e-4f);
            last = sky.heading_deg();
        }
        // It swings across the target by at most one step.
        EXPECT_LE(std::fabs(flight::delta_angle(sky.heading_deg(), c.target)), step_deg + 1e-3f) << c.target;
    }
}

TEST(FlightCamera, FollowsEveryMoveAtItsOwnZAndKeepsEarlierSubscribers) {
    Sky sky;
    sky.key("a", true);
    for (int i = 0; i < 40; ++i) {
        const bh::Vec3 before = sky.plane->transform().position();
        sky.world.step();
        const bh::Vec3 cam = sky.camera->transform().position();
        // The plane reports where it was when it steered, before the world moved it on.
        EXPECT_FLOAT_EQ(cam.x, before.x);
        EXPECT_FLOAT_EQ(cam.y, before.y);
        EXPECT_FLOAT_EQ(cam.z, -10);
    }
    // One call per step, the very first step included.
    EXPECT_EQ(sky.earlier_calls, 40);
}

// Worked through for a missile at (-5, 2): the bearing is atan2(-2, 5) = -0.381 rad and the turn
// rate goes from 0 to -0.1. The heading moves by -0.1 * 5 * 0.02 = -0.01 rad, and the velocity
// becomes 7.5 * (cos, sin) of that, about (7.5, -0.075).
TEST(FlightMissile, OneStepByHand) {
    Sky sky(true, {-5, 2}, {0, 0});
    sky.world.step();
    // Velocity (0, 0): heading atan2(0, 0) = 0; the plane at the origin: bearing atan2(-2, 5).
    const float d = std::atan2(-2.0f, 5.0f);
    const float speed = -kDt * 5;  // no drag on 0, then a full push toward negative angles
    EXPECT_FLOAT_EQ(sky.missile->vel_angle_speed(), speed);
    EXPECT_FLOAT_EQ(sky.missile->vel_angle_rad(), speed * 5 * kDt);
    // The body leans by 0.8 of the angle to the target, held to 0.4712 rad, which is 27 degrees.
    // Here 0.8 * -0.381 = -0.304 rad lies inside the limit, giving -17.44 degrees. The expected
    // rotation adds the turned -0.57 degrees, about -18.01 in total.
    const float lean = std::max(d * 0.8f, -0.47123894f) * flight::kRadToDeg;
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    EXPECT_NEAR(body->rotation(), lean + speed * 5 * kDt * 180 / flight::kPi, 1e-4f);
    EXPECT_NEAR(body->velocity().x, std::cos(speed * 5 * kDt) * kMissileSpeed * 5, 1e-5f);
    EXPECT_NEAR(body->velocity().y, std::sin(speed * 5 * kDt) * kMissileSpeed * 5, 1e-5f);
}

// At exactly half a turn both +pi and -pi are valid differences, and their sign picks the side the
// missile turns to. Wrapping the difference once more could flip that sign, so the two ends of the
// range are pinned here together with zero.
TEST(FlightMissile, TargetStraightBehindIsNotWrappedAgainAndStraightAheadTurnsPositive) {
    struct Case {
        bh::Vec2 at, velocity;
        float d, turn_sign;
    };
    // The target sits at the origin; the missile is level with it.
    const Case cases[] = {{{5, 0}, {1, 0}, flight::kPi, +1},     // behind: d = +pi
                          {{-5, 0}, {-1, 0}, -flight::kPi, -1},  // behind the other way: d = -pi
                          {{-5, 0}, {1, 0}, 0, +1}};  // dead ahead: d = 0 turns toward positive angles
    for (const Case& c : cases) {
        // The empty first arguments start the step from rest, so the new turn rate is a single
        // push of 0.02 * 5 = 0.1 in the direction of the sign.
        const flight::MissileStep s = flight::missile_step({}, {}, c.at, c.velocity, {0, 0}, kDt);
        // This needs flight::sign(0) to be +1. A sign function that gave 0 for 0 would fail the
        // dead-ahead case.
        EXPECT_EQ(flight::sign(s.d), c.turn_sign) << c.at.x;
        EXPECT_EQ(s.d, c.d) << c.at.x;
        EXPECT_FLOAT_EQ(s.turn.Vel_angle_speed, c.turn_sign * kDt * 5) << c.at.x;
    }
}

// Thirty seconds of chase, with the steering key changed every 60 steps (1.2 s), so that the
// missile has to reverse its turn again and again and runs into its limits.
TEST(FlightMissile, TurnRateAndLeanStayInBoundsWhileChasingACirclingPlane) {
    Sky sky(true, {-4, -3}, {0, 0});
    sky.key("a", true);
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    float last = 0;
    float widest_lean = 0;
    for (int i = 0; i < 1500; ++i) {
        if (i % 60 == 0) {  // keep the plane turning about
            static const char* keys[] = {"a", "s", "d", "w"};
            // Letting go of the four keys first leaves just the new one held; otherwise the
            // priority between held keys would decide the heading.
            for (const char* k : keys) sky.key(k, false);
            sky.key(keys[(i / 60) % 4], true);
        }
        sky.world.step();
        const float rad = sky.missile->vel_angle_rad();
        EXPECT_LE(std::fabs(sky.missile->vel_angle_speed()), 1.0f);
        // The angle grows by the turn rate times 5, so a rate of at most 1 means at most 5 rad a
        // second, or 0.1 rad in one step. The small allowance is for float rounding.
        EXPECT_LE(std::fabs(rad - last) / kDt, 5.0f + 1e-3f);
        // The body's rotation is the turned angle plus the lean, so taking the turned angle away
        // leaves the lean to be held against its 27 degrees.
        const float lean = body->rotation() - rad * 180 / flight::kPi;
        EXPECT_LE(std::fabs(lean), 27.0f + 1e-3f);
        widest_lean = std::max(widest_lean, std::fabs(lean));
        last = rad;
    }
    EXPECT_GT(widest_lean, 26.9f);  // the chase did lean it all the way
}

TEST(FlightMissile, KeepsItsVelocityWhileThereIsNoPlane) {
    // The handle is static, so it is emptied here and the result does not depend on what an
    // earlier test left in it.
    Wing_Player::instance = nullptr;
    Sky sky(false, {0, 0}, {1, 2});
    for (int i = 0; i < 10; ++i) sky.world.step();
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
    EXPECT_FLOAT_EQ(body->velocity().y, 2);
    EXPECT_EQ(sky.missile->vel_angle_rad(), 0);
    // Ten steps of 0.02 s at 1 unit a second carry it 0.2 units, so neither drag nor steering
    // touched the body.
    EXPECT_NEAR(sky.missile->transform().position().x, 0.2f, 1e-4f);
}

std::string slurp(const std::string& path) {
    // A file that cannot be opened gives an empty string and no error. Two unreadable traces would
    // therefore compare equal, and callers also need to look for an expected event in the text.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

FlightGame* game_of(bh::World& w) {
    // Looks the game up at the time of the call. After a restart use it again and drop the old
    // pointer, which belongs to the screen that was replaced.
    return w.find_object_of_type<FlightGame>();
}

/// Input that a test hands in for the next frame, as a window would deliver it.
struct QueuedInput final : bh::InputSource {
    std::vector<bh::InputEvent> next;
    // Hands the queued events over once: they are appended to what `out` already holds and then
    // forgotten. A key or finger thus stays down across later steps until a test queues its
    // release.
    void poll(uint64_t, std::vector<bh::InputEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
};

QueuedInput& queue_input(GameSceneHarness& h) {
    // The input service takes ownership of the source, so the returned reference is good only as
    // long as that service keeps it, at most for the life of the harness.
    return h.world.service<bh::Input>()->set_source(std::make_unique<QueuedInput>());
}

bh::InputEvent pointer(bh::InputEvent::Kind kind, bh::Vec2 at) {
    return {0, kind, at, {}, false};
}

bh::InputEvent key(const char* name, bool down) {
    return {0, bh::InputEvent::Kind::Key, {}, name, down};
}

/// Loads the flight and starts the run with a key that does not steer.
void start_flight(GameSceneHarness& h, QueuedInput& queue) {
    // A failed ASSERT leaves this helper but not the test that called it, which then runs on with
    // a flight that never started.
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    queue.next = {key("space", true)};
    h.world.step();
    // The release gets a step of its own, so space is no longer held when the test begins with its
    // own input.
    queue.next = {key("space", false)};
    h.world.step();
    ASSERT_TRUE(game_of(h.world)->started());
}

// The pointer acts as one finger and Touch events with finger number 1 as another. Each must
// release just the key it pressed, even while the other stays down.
TEST(FlightScreen, TwoFingersHoldTwoArrowsAndEachLetsGoOfItsOwn) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    start_flight(h, queue);
    const bh::Input& in = *h.world.service<bh::Input>();
    const bh::Vec2 up{1136, 474}, left{1036, 566};  // the pad's arrows
    // For a Touch event key_down says whether the finger is on the screen, and the last value is
    // the finger's number.
    bh::InputEvent second{0, bh::InputEvent::Kind::Touch, left, {}, true, 1};
    queue.next = {pointer(bh::InputEvent::Kind::Down, up), second};
    h.world.step();
    // A second step without new events shows that the hold lasts beyond the frame that brought the
    // press.
    h.world.step();
    EXPECT_TRUE(in.key_held("w"));
    EXPECT_TRUE(in.key_held("a"));
    second.key_down = false;  // the second finger lifts; the first stays
    queue.next = {second};
    h.world.step();
    h.world.step();
    EXPECT_TRUE(in.key_held("w"));
    EXPECT_FALSE(in.key_held("a"));
    second.key_down = true;  // a finger beside the arrows holds nothing
    second.position = {640, 300};
    queue.next = {second, pointer(bh::InputEvent::Kind::Up, up)};
    h.world.step();
    h.world.step();
    EXPECT_FALSE(in.key_held("w"));
    EXPECT_FALSE(in.key_held("a"));
}

TEST(FlightScreen, AMissileReachesAStraightFlyerEndsTheRunAndKeepsTheBest) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    start_flight(h, queue);
    // All the way, the clock shows the time flown to the tenth.
    int wrong_clock = 0;
    ASSERT_TRUE(h.run_until(
        [&] {
            FlightGame* g = game_of(h.world);
            // The end is tested before the clock, so the frame that ends the run is not compared.
            // The predicate counts mismatches instead of failing at once, which gives one message
            // and not hundreds. The limit of 3000 frames is one minute of flight.
            if (g->ended()) return true;
            char shown[32];
            std::snprintf(shown, sizeof shown, "%.1f s", static_cast<double>(g->seconds()));
            wrong_clock += g->clockText->text != shown;
            return false;
        },
        3000));
    EXPECT_EQ(wrong_clock, 0);
    FlightGame* game = game_of(h.world);
    EXPECT_GT(game->seconds(), 1.0f);
    h.world.step();
    EXPECT_FALSE(Wing_Player::instance);  // the plane is gone; missiles fly on straight
    ASSERT_TRUE(game->best());
    // The result has two layers: the outer one says whether the file could be read, the inner one
    // whether it held a best. Both have to be checked before the double dereference below.
    auto stored = BestScoreFile(FlightGame::kBestFormat, game->bestPath).load();
    ASSERT_TRUE(stored) << stored.error;
    ASSERT_TRUE(*stored);
    EXPECT_NEAR(**stored, game->seconds(), 0.01f);

    // Space flies again on a fresh screen that starts from the stored best.
    for (int i = 0; i < 50; ++i) h.world.step();
    queue.next.push_back({0, bh::InputEvent::Kind::Key, {}, "space", true});
    h.world.step();
    h.world.step();
    ASSERT_NE(game_of(h.world), nullptr);
    EXPECT_FALSE(game_of(h.world)->ended());
    // A missing best becomes -1, which cannot come near a stored time of more than a second, so it
    // shows up as a failed comparison.
    EXPECT_NEAR(game_of(h.world)->best().value_or(-1), **stored, 0.01f);
    EXPECT_TRUE(game_of(h.world)->started());  // flying again needs no second start
}

TEST(FlightScreen, OnScreenArrowHoldsItsKeyAndTheBackButtonLeadsToTheModes) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    bh::Input& input = *h.world.service<bh::Input>();
    h.world.step();
    // Every arrow wholly on the screen.
    for (const char* arrow : {"pad_left", "pad_up", "pad_down", "pad_right"}) {
        const bh::Rect r = h.world.find(arrow)->get_component<bh::RectTransform>()->screen_rect();
        EXPECT_GE(r.x, 0) << arrow;
        EXPECT_LE(r.x + r.w, 1280) << arrow;
        EXPECT_LE(r.y + r.h, 720) << arrow;
    }
    // The press on the left arrow starts the run and turns at once.
    queue.next.push_back(pointer(bh::InputEvent::Kind::Down, {1036, 566}));
    for (int i = 0; i < 20; ++i) h.world.step();  // not so long that the missile catches it
    EXPECT_TRUE(input.key_held("a"));
    const bh::Vec2 v = Wing_Player::instance->rgd2d->velocity();
    EXPECT_GT(std::atan2(v.y, v.x) * flight::kRadToDeg, 140);  // from 90 toward 180
    queue.next.push_back(pointer(bh::InputEvent::Kind::Up, {1036, 566}));
    h.world.step();
    h.world.step();
    EXPECT_FALSE(input.key_held("a"));

    // A click is a press and a release in separate frames. The scene name is read one step after
    // the release, which leaves a frame for the change of scene.
    queue.next.push_back(pointer(bh::InputEvent::Kind::Down, {72, 62}));
    h.world.step();
    queue.next.push_back(pointer(bh::InputEvent::Kind::Up, {72, 62}));
    h.world.step();
    h.world.step();
    EXPECT_EQ(h.world.current_scene().name(), "ModeListScene");
}

TEST(FlightScreen, TheArrowsAndTheKeyboardEachHoldTheirOwnKeys) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    start_flight(h, queue);
    bh::Input& input = *h.world.service<bh::Input>();
    const bh::Vec2 left{1030, 566}, up{1130, 474};
    // Each call is exactly one frame, so the order of the calls is the order in which the game
    // sees the presses and releases.
    auto frame = [&](std::vector<bh::InputEvent> events) {
        queue.next = std::move(events);
        h.world.step();
    };
    frame({key("a", true)});
    // Now the key `a` has two holders, the keyboard and the arrow. It may go up only when both
    // have let go, whichever lets go first.
    frame({pointer(bh::InputEvent::Kind::Down, left)});
    EXPECT_TRUE(input.key_held("a"));
    frame({pointer(bh::InputEvent::Kind::Up, left)});
    EXPECT_TRUE(input.key_held("a"));  // the keyboard still holds it
    frame({key("a", false)});
    EXPECT_FALSE(input.key_held("a"));

    // A finger slid from one arrow to the next lets go of the first.
    frame({pointer(bh::InputEvent::Kind::Down, left)});
    EXPECT_TRUE(input.key_held("a"));
    // No Up event comes between the two arrows, so the move alone has to release `a` and press `w`
    // within one frame.
    frame({pointer(bh::InputEvent::Kind::Move, up)});
    EXPECT_FALSE(input.key_held("a"));
    EXPECT_TRUE(input.key_held("w"));
    frame({pointer(bh::InputEvent::Kind::Up, up)});
    EXPECT_FALSE(input.key_held("w"));
}

TEST(FlightScreen, WaitsUnderItsPromptUntilTheFirstKeyOrTapAndLaunchesASecondLater) {
    struct Case {
        const char* what;
        std::vector<bh::InputEvent> start;
    };
    const Case cases[] = {
        {"a key that steers", {key("d", true)}},
        {"space", {key("space", true)}},
        {"a tap", {pointer(bh::InputEvent::Kind::Down, {640, 420})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string trace =
            (std::filesystem::temp_directory_path() / "bowhold-flight-prompt.jsonl").string();
        {
            // The harness lives in this inner block so that it is gone, and its trace finished,
            // before the file is read below.
            GameSceneHarness h(1, false, trace);
            QueuedInput& queue = queue_input(h);
            ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
            for (int i = 0; i < 150; ++i) h.world.step();  // three seconds: more than a run once lasted
            FlightGame* game = game_of(h.world);
            EXPECT_FALSE(game->started());
            EXPECT_TRUE(game->startPrompt->active_self());
            EXPECT_EQ(
                game->startPrompt->transform().find("Text")->game_object().get_component<bh::Text>()->text,
                "Hold A W S D or the arrows: dodge the missiles");
            EXPECT_TRUE(game->missiles().empty());
            EXPECT_EQ(game->player->transform().position(), bh::Vec3(0, 0, 0));
            EXPECT_EQ(game->clockText->text, "0.0 s");
            queue.next = c.start;
            h.world.step();
            EXPECT_TRUE(game->started());
            EXPECT_FALSE(game->startPrompt->active_self());
            ASSERT_TRUE(h.run_until([&] { return !game->missiles().empty(); }, 100));
        }
        std::ifstream in(trace);
        uint64_t started = 0, flown = 0, launched = 0;
        for (std::string l; std::getline(in, l);) {
            // The frame number starts at the tenth character of a trace line, and stoull stops at
            // the first character that is not a digit. A change to how trace lines begin breaks
            // this parse.
            const uint64_t frame = std::stoull(l.substr(9));
            if (l.find("\"flight_start\"") != std::string::npos) started = frame;
            // The event repeats during the flight, so just its first frame is kept.
            if (l.find("\"event\":\"flight\"") != std::string::npos && !flown) flown = frame;
            if (l.find("\"flight_launch\"") != std::string::npos && !launched) launched = frame;
        }
        // 150 frames of waiting and then the one that delivered the input: 150 + 1 = 151.
        EXPECT_EQ(started, 151u);
        EXPECT_EQ(flown, started + 1);  // the plane's first step comes with the next frame
        // A second of flight, as the clock adds it up in float steps, before the first missile.
        uint64_t steps = 0;
        // Repeated float addition need not reach 1.0 after exactly 50 steps, so the count comes
        // from the same addition and is not written as a number.
        for (float t = 0; t < 1.0f; t += kDt) ++steps;
        EXPECT_EQ(launched, flown + steps);
        std::filesystem::remove(trace);
    }
}

TEST(FlightScreen, TheExplosionPlaysBeforeThePanelAndABestIsNewOnlyWhenItIsBetterAndKept) {
    // The same seed flies the same straight run each time; only what the data folder holds differs.
    struct Case {
        const char* what;
        int setup;  // 0: no best yet, 1: the same time stored, 2: a folder in the file's place
        const char* shown;
    };
    for (const Case c : {Case{"first", 0, "NEW BEST!"}, Case{"equal", 1, "BEST %.1f s"},
                         Case{"blocked", 2, "BEST NOT SAVED"}}) {
        SCOPED_TRACE(c.what);
        // Static so that the time of the first case survives into the later ones, which makes the
        // order of the cases matter: "equal" writes this time into the file beforehand.
        static float seconds = 0;
        GameSceneHarness h(1);
        const auto file = h.data_dir / "flight_best.txt";
        if (c.setup == 1) {
            char line[32];
            std::snprintf(line, sizeof line, "best %.2f\n", static_cast<double>(seconds));
            std::ofstream(file) << line;
        }
        // A folder at this path cannot be opened as a file for writing, which makes saving fail
        // even for a user with full rights.
        if (c.setup == 2) std::filesystem::create_directory(file);
        QueuedInput& queue = queue_input(h);
        start_flight(h, queue);
        FlightGame* game = game_of(h.world);
        ASSERT_TRUE(h.run_until([&] { return game->ended(); }, 3000));
        if (c.setup == 0) seconds = game->seconds();
        EXPECT_EQ(game->seconds(), seconds);
        // The blast plays on an open sky; the panel rises once it is over.
        int panel_frames = 0;
        while (!game->resultPanel->active_self() && panel_frames < 100) {
            if (panel_frames == 0) {
                EXPECT_TRUE(h.world.find("Explosion"));
            }
            h.world.step();
            ++panel_frames;
        }
        // The panel's delay in frames, with one frame of slack for rounding. If the panel never
        // rose, the loop would stop at 100.
        EXPECT_NEAR(panel_frames, game->panelDelay / 0.02f, 1);
        char shown[32];
        // Texts without a conversion simply ignore the extra argument, so one call serves the
        // three cases.
        std::snprintf(shown, sizeof shown, c.shown, static_cast<double>(seconds));
        EXPECT_EQ(game->bestText->text, shown);
        EXPECT_EQ(std::filesystem::is_directory(file), c.setup == 2);
    }
}

TEST(FlightSky, TheCloudLayersCoverTheWholeViewWhereverTheCameraIs) {
    GameSceneHarness h(1);
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    bh::Camera* cam = bh::Camera::main(h.world);
    int bare = 0;
    for (int i = 0; i < 400; ++i) {
        // An irregular walk, so the view meets the tiles at every offset.
        const bh::Vec3 at{static_cast<float>(i) * 0.731f, static_cast<float>(i % 37) * -0.413f, -10};
        cam->transform().set_position(at);
        h.world.step();
        h.world.for_each_object([&](bh::GameObject& o) {
            const auto* layer = o.get_component<content::ParallaxLayer>();
            if (!layer) return;
            // The box starts inside out, so a layer without tiles counts as bare.
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (const auto& t : layer->tiles) {
                const bh::Vec3 p = t->transform().position();
                left = std::min(left, p.x - layer->tile / 2);
                right = std::max(right, p.x + layer->tile / 2);
                bottom = std::min(bottom, p.y - layer->tile / 2);
                top = std::max(top, p.y + layer->tile / 2);
            }
            // Adds one for each layer and frame in which the box around the tiles falls short of a
            // view edge. The box is a fair measure as long as the tiles lie edge to edge; a gap
            // between two of them would not show here.
            bare += left > at.x - cam->half_width() || right < at.x + cam->half_width() ||
                    bottom > at.y - cam->orthographic_size || top < at.y + cam->orthographic_size;
        });
    }
    EXPECT_EQ(bare, 0);
}

TEST(FlightScreen, FlyAgainClicksLikeEveryButton) {
    const std::string trace =
        (std::filesystem::temp_directory_path() / "bowhold-flight-again.jsonl").string();
    {
        GameSceneHarness h(1, false, trace);
        QueuedInput& queue = queue_input(h);
        start_flight(h, queue);
        FlightGame* game = game_of(h.world);
        ASSERT_TRUE(h.run_until([&] { return game->resultPanel->active_self(); }, 3000));
        const bh::Vec2 again =
            h.world.find("Again")->get_component<bh::RectTransform>()->screen_rect().center();
        queue.next = {pointer(bh::InputEvent::Kind::Down, again)};
        h.world.step();
        queue.next = {pointer(bh::InputEvent::Kind::Up, again)};
        h.world.step();
        h.world.step();
        ASSERT_NE(game_of(h.world), nullptr);
        EXPECT_FALSE(game_of(h.world)->ended());
    }
    // The closing quote is left out on purpose of the match: a clip whose name merely begins with
    // "button" is found too.
    EXPECT_NE(slurp(trace).find("\"clip\":\"button"), std::string::npos);
    std::filesystem::remove(trace);
}

TEST(FlightScreen, AScriptedFlightTurnsToAllFourHeadingsIsCaughtAndGoesBack) {
    GameSceneHarness h(1);
    auto events = bh::load_input_script(std::string(BOWHOLD_TEST_DATA_DIR) + "/content/flight_turns.input");
    ASSERT_TRUE(events) << events.error;
    h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    // The heading each key asks for, reached by the frame it is let go.
    const std::pair<uint64_t, float> turns[] = {{60, -90}, {100, 0}, {140, 90}, {170, 180}};
    // The frames must be in rising order, since run_until can only wait forward. The tolerance of
    // 8 degrees leaves room for a plane that swings around its target in whole turn steps, and
    // delta_angle makes 180 and -180 equal.
    for (const auto& [frame, heading] : turns) {
        ASSERT_TRUE(h.run_until([&] { return h.world.time().frame_count() >= frame; }, 200));
        ASSERT_TRUE(Wing_Player::instance) << frame;
        const bh::Vec2 v = Wing_Player::instance->rgd2d->velocity();
        EXPECT_NEAR(flight::delta_angle(std::atan2(v.y, v.x) * flight::kRadToDeg, heading), 0, 8) << frame;
    }
    ASSERT_TRUE(h.run_until([&] { return game_of(h.world) && game_of(h.world)->ended(); }, 200));
    ASSERT_TRUE(h.run_until([&] { return h.world.current_scene().name() == "ModeListScene"; }, 300));
}

std::string autoplay_trace(const std::string& path, int frames) {
    GameSceneHarness h(5, false, path);
    app::install_autoplay(h.world);
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(h.world.load_scene_now("FlightScene"));
    for (int i = 0; i < frames; ++i) h.world.step();
    // The harness is still alive when the file is read, so the trace is closed by hand first;
    // otherwise its last lines might be missing from the text.
    h.trace->close();
    return slurp(path);
}

TEST(FlightScreen, AutoplayDodgesForAWhileThenLosesTheSameWayEveryTime) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string a = autoplay_trace((dir / "bowhold-flight-a.jsonl").string(), 3500);
    const std::string b = autoplay_trace((dir / "bowhold-flight-b.jsonl").string(), 3500);
    // The whole text is compared, so the trace must not contain anything that differs between
    // runs, such as its own path or the time of day.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"flight_keys\""), std::string::npos);
    const size_t end = a.find("\"flight_end\"");
    ASSERT_NE(end, std::string::npos);
    // A straight flyer is caught in about three seconds; the bot lasts far longer.
    EXPECT_GT(std::stof(a.substr(a.find(':', end + 12) + 1)), 10.0f);
}

}  // namespace
