#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Autoplay.h"
#include "game/sidemodes/flight/CameraScript.h"
#include "game/sidemodes/flight/FlightBestTime.h"
#include "game/sidemodes/flight/FlightGame.h"
#include "game/sidemodes/flight/FlightMath.h"
#include "game/sidemodes/flight/MissileScript.h"
#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

constexpr float kDt = 0.02f;
constexpr float kSpeed = 1.0f, kTurn = 3.0f, kMissileSpeed = 1.5f;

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
    int earlier_calls = 0;

    explicit Sky(bool with_plane = true, bh::Vec2 missile_at = {-5, 0}, bh::Vec2 missile_velocity = {0, 0}) {
        bh::install_physics(world);
        input = &bh::install_input(world);
        world.scenes().add("Sky", [this, with_plane, missile_at, missile_velocity](bh::World& w) {
            if (with_plane) build_plane(w);
            auto& m = w.create_object("Missile");
            m.transform().set_position(missile_at);
            auto& body = m.add_component<bh::Rigidbody2D>(floating());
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
        camera->transform().set_position({3, 4, -10});
        camera->add_component<CameraScript>().set_wingplayer(plane);
    }
    void key(const std::string& name, bool down) {
        bh::InputEvent e;
        e.kind = bh::InputEvent::Kind::Key;
        e.key = name;
        e.key_down = down;
        input->apply(e);
    }
    bh::Vec2 velocity() const { return plane->rgd2d->velocity(); }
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
    for (int i = 0; i < 50; ++i) sky.world.step();
    EXPECT_NEAR(sky.heading_deg(), 90, 1e-3f);
    EXPECT_NEAR(sky.velocity().length(), kSpeed * 5, 1e-4f);
}

TEST(FlightPlane, KeysTurnAFixedStepTowardTheirHeading) {
    struct Case {
        std::vector<const char*> keys;
        float target;
    };
    const Case cases[] = {{{"a", "w"}, 180}, {{"w", "d"}, 90}, {{"d"}, 0}, {{"s", "d"}, -90}, {{"a"}, 180}};
    const float step_deg = kDt * kTurn * flight::kRadToDeg;
    for (const Case& c : cases) {
        Sky sky;
        sky.world.step();  // flying up at full speed
        for (const char* k : c.keys) sky.key(k, true);
        float last = sky.heading_deg();
        for (int i = 0; i < 100; ++i) {
            sky.world.step();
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
    EXPECT_EQ(sky.earlier_calls, 40);
}

TEST(FlightMissile, OneStepByHand) {
    Sky sky(true, {-5, 2}, {0, 0});
    sky.world.step();
    // Velocity (0, 0): heading atan2(0, 0) = 0; the plane at the origin: bearing atan2(-2, 5).
    const float d = std::atan2(-2.0f, 5.0f);
    const float speed = -kDt * 5;  // no drag on 0, then a full push toward negative angles
    EXPECT_FLOAT_EQ(sky.missile->vel_angle_speed(), speed);
    EXPECT_FLOAT_EQ(sky.missile->vel_angle_rad(), speed * 5 * kDt);
    const float lean = std::max(d * 0.8f, -0.47123894f) * flight::kRadToDeg;
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    EXPECT_NEAR(body->rotation(), lean + speed * 5 * kDt * 180 / flight::kPi, 1e-4f);
    EXPECT_NEAR(body->velocity().x, std::cos(speed * 5 * kDt) * kMissileSpeed * 5, 1e-5f);
    EXPECT_NEAR(body->velocity().y, std::sin(speed * 5 * kDt) * kMissileSpeed * 5, 1e-5f);
}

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
        const flight::MissileStep s = flight::missile_step({}, {}, c.at, c.velocity, {0, 0}, kDt);
        EXPECT_EQ(flight::sign(s.d), c.turn_sign) << c.at.x;
        EXPECT_EQ(s.d, c.d) << c.at.x;
        EXPECT_FLOAT_EQ(s.turn.Vel_angle_speed, c.turn_sign * kDt * 5) << c.at.x;
    }
}

TEST(FlightMissile, TurnRateAndLeanStayInBoundsWhileChasingACirclingPlane) {
    Sky sky(true, {-4, -3}, {0, 0});
    sky.key("a", true);
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    float last = 0;
    float widest_lean = 0;
    for (int i = 0; i < 1500; ++i) {
        if (i % 60 == 0) {  // keep the plane turning about
            static const char* keys[] = {"a", "s", "d", "w"};
            for (const char* k : keys) sky.key(k, false);
            sky.key(keys[(i / 60) % 4], true);
        }
        sky.world.step();
        const float rad = sky.missile->vel_angle_rad();
        EXPECT_LE(std::fabs(sky.missile->vel_angle_speed()), 1.0f);
        EXPECT_LE(std::fabs(rad - last) / kDt, 5.0f + 1e-3f);
        const float lean = body->rotation() - rad * 180 / flight::kPi;
        EXPECT_LE(std::fabs(lean), 27.0f + 1e-3f);
        widest_lean = std::max(widest_lean, std::fabs(lean));
        last = rad;
    }
    EXPECT_GT(widest_lean, 26.9f);  // the chase did lean it all the way
}

TEST(FlightMissile, KeepsItsVelocityWhileThereIsNoPlane) {
    Wing_Player::instance = nullptr;
    Sky sky(false, {0, 0}, {1, 2});
    for (int i = 0; i < 10; ++i) sky.world.step();
    auto* body = sky.missile->get_component<bh::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
    EXPECT_FLOAT_EQ(body->velocity().y, 2);
    EXPECT_EQ(sky.missile->vel_angle_rad(), 0);
    EXPECT_NEAR(sky.missile->transform().position().x, 0.2f, 1e-4f);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

FlightGame* game_of(bh::World& w) {
    return w.find_object_of_type<FlightGame>();
}

/// Input that a test hands in for the next frame, as a window would deliver it.
struct QueuedInput final : bh::InputSource {
    std::vector<bh::InputEvent> next;
    void poll(uint64_t, std::vector<bh::InputEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
};

QueuedInput& queue_input(GameSceneHarness& h) {
    return h.world.service<bh::Input>()->set_source(std::make_unique<QueuedInput>());
}

bh::InputEvent pointer(bh::InputEvent::Kind kind, bh::Vec2 at) {
    return {0, kind, at, {}, false};
}

TEST(FlightScreen, TwoFingersHoldTwoArrowsAndEachLetsGoOfItsOwn) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    h.world.step();
    const bh::Input& in = *h.world.service<bh::Input>();
    const bh::Vec2 up{1136, 474}, left{1036, 566};  // the pad's arrows
    bh::InputEvent second{0, bh::InputEvent::Kind::Touch, left, {}, true, 1};
    queue.next = {pointer(bh::InputEvent::Kind::Down, up), second};
    h.world.step();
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
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    // All the way, the clock shows the time flown to the tenth.
    int wrong_clock = 0;
    ASSERT_TRUE(h.run_until(
        [&] {
            FlightGame* g = game_of(h.world);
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
    std::string error;
    auto stored = FlightBestTime::load(game->bestPath, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_NEAR(*stored, game->seconds(), 0.01f);

    // Space flies again on a fresh screen that starts from the stored best.
    for (int i = 0; i < 50; ++i) h.world.step();
    queue.next.push_back({0, bh::InputEvent::Kind::Key, {}, "space", true});
    h.world.step();
    h.world.step();
    ASSERT_NE(game_of(h.world), nullptr);
    EXPECT_FALSE(game_of(h.world)->ended());
    EXPECT_NEAR(game_of(h.world)->best().value_or(-1), *stored, 0.01f);
}

TEST(FlightScreen, OnScreenArrowHoldsItsKeyAndTheBackButtonLeadsHome) {
    GameSceneHarness h(1);
    QueuedInput& queue = queue_input(h);
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    bh::Input& input = *h.world.service<bh::Input>();
    h.world.step();
    queue.next.push_back(pointer(bh::InputEvent::Kind::Down, {1036, 566}));  // the left arrow
    for (int i = 0; i < 20; ++i) h.world.step();  // not so long that the missile catches it
    EXPECT_TRUE(input.key_held("a"));
    const bh::Vec2 v = Wing_Player::instance->rgd2d->velocity();
    EXPECT_GT(std::atan2(v.y, v.x) * flight::kRadToDeg, 140);  // from 90 toward 180
    queue.next.push_back(pointer(bh::InputEvent::Kind::Up, {1036, 566}));
    h.world.step();
    h.world.step();
    EXPECT_FALSE(input.key_held("a"));

    queue.next.push_back(pointer(bh::InputEvent::Kind::Down, {72, 62}));
    h.world.step();
    queue.next.push_back(pointer(bh::InputEvent::Kind::Up, {72, 62}));
    h.world.step();
    h.world.step();
    EXPECT_EQ(h.world.current_scene().name(), "GameScene");
}

TEST(FlightScreen, ABestTimeFileThatIsNotANumberIsKeptAsideWithAClearError) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("bowhold-flight-best-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "flight_best.txt").string();
    std::ofstream(path) << "best soon\n";
    std::string error;
    EXPECT_FALSE(FlightBestTime::load(path, error));
    EXPECT_NE(error.find(path + ": line 1"), std::string::npos) << error;
    EXPECT_EQ(slurp(path + ".bad"), "best soon\n");
    ASSERT_TRUE(FlightBestTime::store(path, 12.5f, error)) << error;
    EXPECT_EQ(*FlightBestTime::load(path, error), 12.5f);
    EXPECT_EQ(slurp(path + ".bad"), "best soon\n");  // the bad one is still there
    std::filesystem::remove_all(dir);
}

TEST(FlightScreen, AScriptedFlightTurnsToAllFourHeadingsIsCaughtAndGoesHome) {
    GameSceneHarness h(1);
    auto events = bh::load_input_script(std::string(BOWHOLD_TEST_DATA_DIR) + "/content/flight_turns.input");
    ASSERT_TRUE(events) << events.error;
    h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.world.load_scene_now("FlightScene"));
    // The heading each key asks for, reached by the frame it is let go.
    const std::pair<uint64_t, float> turns[] = {{60, -90}, {100, 0}, {140, 90}, {170, 180}};
    for (const auto& [frame, heading] : turns) {
        ASSERT_TRUE(h.run_until([&] { return h.world.time().frame_count() >= frame; }, 200));
        ASSERT_TRUE(Wing_Player::instance) << frame;
        const bh::Vec2 v = Wing_Player::instance->rgd2d->velocity();
        EXPECT_NEAR(flight::delta_angle(std::atan2(v.y, v.x) * flight::kRadToDeg, heading), 0, 8) << frame;
    }
    ASSERT_TRUE(h.run_until([&] { return game_of(h.world) && game_of(h.world)->ended(); }, 200));
    ASSERT_TRUE(h.run_until([&] { return h.world.current_scene().name() == "GameScene"; }, 300));
}

std::string autoplay_trace(const std::string& path, int frames) {
    GameSceneHarness h(5, false, path);
    app::install_autoplay(h.world);
    EXPECT_TRUE(h.world.load_scene_now("FlightScene"));
    for (int i = 0; i < frames; ++i) h.world.step();
    h.trace->close();
    return slurp(path);
}

TEST(FlightScreen, AutoplayDodgesForAWhileThenLosesTheSameWayEveryTime) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string a = autoplay_trace((dir / "bowhold-flight-a.jsonl").string(), 3500);
    const std::string b = autoplay_trace((dir / "bowhold-flight-b.jsonl").string(), 3500);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"flight_keys\""), std::string::npos);
    const size_t end = a.find("\"flight_end\"");
    ASSERT_NE(end, std::string::npos);
    // A straight flyer is caught in about three seconds; the bot lasts far longer.
    EXPECT_GT(std::stof(a.substr(a.find(':', end + 12) + 1)), 10.0f);
}

}  // namespace
