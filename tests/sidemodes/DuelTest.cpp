// The bow duel: its rules on a small field built here (scripted pointer and scripted chance), and
// the screen itself played through the harness the other scene tests use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "game/battle/GameManager.h"
#include "game/common/CameraManager.h"
#include "game/common/CameraShake.h"
#include "game/data/Savedatamanager.h"
#include "game/sidemodes/duel/bow_character.h"
#include "game/sidemodes/duel/duel_manager.h"
#include "game/sidemodes/duel/enemy_body_collider.h"
#include "game/sidemodes/duel/enemy_character.h"
#include "game/sidemodes/duel/enemy_head_collider.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using Kind = bh::InputEvent::Kind;

// A path that can't be opened gives an empty string rather than an error, so a test that expects
// text there fails on its own comparison.
std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string best_path() {
    return bh::storage::persistent_data_path() + "/duel_best.txt";
}

// Matches the quoted event name with its closing quote, so "shake" does not pick up a longer name
// that merely starts with it. Lines keep the order in which they were written, which lets tests
// index them by round or by hit.
std::vector<std::string> lines_of(const std::string& text, const std::string& event) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(line);
    return out;
}

/// A field with physics, a pointer, a camera with a shake animator, and scripted chance.
class DuelField : public ::testing::Test {
  protected:
    // Carries the running test's name, so two tests of this fixture don't write to the same trace
    // file.
    std::filesystem::path trace_path =
        std::filesystem::temp_directory_path() /
        ("bowhold-duel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         ".jsonl");
    // Must stay above the services: the references below are initialised from it, in declaration
    // order, and point to things installed in this world.
    bh::World w;
    bh::PhysicsWorld& physics = bh::install_physics(w);
    bh::Input& input = bh::install_input(w);
    bh::Trace& trace = w.set_service(std::make_shared<bh::Trace>());
    // Not owned: the world takes the generator in SetUp, and this pointer is kept so that tests
    // can push draws and ask afterwards what was used.
    bh::ScriptedRandom* chance = nullptr;
    bh::Animator* camera_animator = nullptr;

    void SetUp() override {
        ASSERT_EQ(trace.open(trace_path.string()).error, "");
        auto scripted = std::make_unique<bh::ScriptedRandom>();
        // Taken before the move, which leaves the unique_ptr empty.
        chance = scripted.get();
        w.set_random(std::move(scripted));
        auto& cam = w.create_object("Main Camera");
        cam.add_component<bh::Camera>().orthographic_size = 5;
        camera_animator = &cam.add_component<bh::Animator>();
        cam.add_component<CameraManager>().animator = camera_animator;
    }
    void TearDown() override { std::filesystem::remove(trace_path); }

    // Closes the trace first so that every line has reached the file. Call it once the steps under
    // test are done; a second kind of event can then be read with lines_of and read_all on the
    // same path.
    std::vector<std::string> traced(const std::string& event) {
        trace.close();
        return lines_of(read_all(trace_path), event);
    }

    // The tag is what last_arrow looks for and what the zones accept: an untagged stone in the
    // head zone is left alone. The collider is a trigger, so an arrow is reported by the zones
    // without pushing the enemy.
    static bh::Template arrow() {
        return bh::Template("arrow", [](bh::GameObject& o) {
            o.set_tag("arrow");
            o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.fixed_rotation = true, .bullet = true});
            o.add_component<bh::BoxCollider2D>(bh::Vec2{0.4f, 0.1f}).set_trigger(true);
        });
    }

    // Builds the archer at the origin with its bow as a child and the bow image as a child of the
    // bow, so turning the bow swings the image round it. The image's position is where a shot
    // starts.
    bow_character& archer() {
        auto& o = w.create_object("Player");
        auto& b = o.add_component<bow_character>();
        auto& bow = w.create_object("bow", &o.transform());
        auto& img = w.create_object("bowimg", &bow.transform());
        // Half a unit out from the pivot: with the bow turned to 45 degrees the image stands near
        // (0.35, 0.35).
        img.transform().set_local_position({0.5f, 0, 0});
        auto& marker = w.create_object("marker");
        // Off from the start, like the line below, so that a test can tell that the press switched
        // them on.
        marker.set_active(false);
        auto& line = w.create_object("line");
        line.set_active(false);
        b.arrowPrefab = arrow();
        b.bowTrans = &bow;
        b.bowImgObj = &img;
        b.blackcircle = &marker;
        b.linerenderer = &line.add_component<bh::LineRenderer>();
        // The speed of an arrow once there is an aim, whatever the length of the drag: a pull of
        // length 2 still gives a velocity of 10.
        b.vecocity_mag = 10;
        return b;
    }

    /// An enemy on a kinematic body (so only the rules move it), with its bar, its foot collider
    /// and the two zones wired to its reactions as the screen wires them.
    enemy_character& enemy(bh::Vec3 at, float maxtime, float shiver) {
        auto& o = w.create_object("Enemy");
        o.set_active(false);  // enabled once everything is set, as the round arms it
        o.transform().set_position(at);
        auto& rigid = o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = bh::BodyType::Kinematic});
        auto& foot = o.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.2f});
        auto& e = o.add_component<enemy_character>();
        // Both callbacks copy this handle, since they run long after this function has returned.
        bh::Ref<enemy_character> self = &e;
        auto& body = w.create_object("BodyZone", &o.transform());
        // The body box covers heights 0.3 to 1.7 above the enemy's origin, and the head circle
        // below covers 1.75 to 2.65. The gap lets an arrow at height 1.0 or 2.2 meet one zone
        // alone, while a tall one can span both.
        body.transform().set_local_position({0, 1, 0});
        body.add_component<bh::BoxCollider2D>(bh::Vec2{1, 1.4f}).set_trigger(true);
        body.add_component<enemy_body_collider>().onBodyShot = [self] { self->onBodyShotted(); };
        auto& head = w.create_object("HeadZone", &o.transform());
        head.transform().set_local_position({0, 2.2f, 0});
        head.add_component<bh::CircleCollider2D>(0.45f).set_trigger(true);
        head.add_component<enemy_head_collider>().onHeadShot = [self] { self->onHeadShotted(); };
        auto& bar = w.create_object("bar", &o.transform());
        e.rigid = &rigid;
        e.footcoll = &foot;
        e.timeleft_obj = &bar;
        e.timeleft_img = &bar.add_component<bh::Image>();
        // Has to be set before the object is switched on: the bar test finds timeleft already
        // equal to this value with no step in between.
        e.Maxtime = maxtime;
        e.shivering_time = shiver;
        e.shivering_min_dis = 0.1f;
        e.shivering_max_dis = 0.3f;
        // Three low and high pairs. The draws 150, 300 and -200 scripted for a throw fall inside
        // them in that order.
        e.flyaway = {100, 200, 300, 400, -300, -100};
        o.set_active(true);
        return e;
    }

    // Pointer events carry screen positions, so tests state world points and convert them here.
    // The conversion uses the camera as it stands when the script is built, not when the event is
    // played.
    bh::Vec2 screen(bh::Vec2 p) const { return bh::Camera::main(w)->world_to_screen(bh::Vec3(p)); }
    // Replaces the whole input source, so events of an earlier script that have not been played
    // yet are dropped.
    void script(std::vector<bh::InputEvent> ev) {
        input.set_source(std::make_unique<bh::ScriptInputSource>(std::move(ev)));
    }
    // The frame that the coming step will run. Tests keep the value in a variable while building a
    // script, and must ask again after stepping, or their events would lie in the past.
    uint64_t next() const { return w.time().frame_count() + 1; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    // Skips arrows whose removal has been requested, as they can still be in the world until it is
    // carried out. Gives null when there is none, and the last one visited when there are several.
    bh::Rigidbody2D* last_arrow() {
        bh::Rigidbody2D* found = nullptr;
        w.for_each_object([&](bh::GameObject& o) {
            if (o.compare_tag("arrow") && !o.destroy_requested()) found = o.get_component<bh::Rigidbody2D>();
        });
        return found;
    }
};

// --- the player's archer ------------------------------------------------------------------------

TEST_F(DuelField, ADragDownLeftTurnsTheBowUpRightAndShootsAStraightArrowThatWay) {
    // The pull is the press minus the finger: (1, 1) - (0, 0) = (1, 1), which is 45 degrees. The
    // bow therefore points away from the drag, as with a slingshot.
    bow_character& b = archer();
    const uint64_t f = next();
    script({{f, Kind::Down, screen({1, 1}), "", false},
            {f + 1, Kind::Move, screen({0, 0}), "", false},
            {f + 2, Kind::Up, screen({0, 0}), "", false}});
    w.step();
    // The press alone shows the marker and the line, with the marker at the pressed point. The bow
    // is turned on the held frame that follows.
    EXPECT_TRUE(b.blackcircle->active_self());
    EXPECT_TRUE(b.linerenderer->game_object().active_self());
    EXPECT_NEAR(b.blackcircle->transform().position().x, 1, 1e-4);
    w.step();  // held one frame down-left of the press
    EXPECT_NEAR(b.bowTrans->transform().rotation_degrees(), 45, 1e-3);
    // The line runs from the press, at height 1, to the finger, at height 0.
    EXPECT_NEAR(b.linerenderer->get_position(0).y, 1, 1e-4);
    EXPECT_NEAR(b.linerenderer->get_position(1).y, 0, 1e-4);
    w.step();  // the release
    EXPECT_FALSE(b.blackcircle->active_self());
    EXPECT_FALSE(b.linerenderer->game_object().active_self());
    bh::Rigidbody2D* a = last_arrow();
    ASSERT_TRUE(a);
    // Without gravity the path stays straight, which the distance check below relies on.
    EXPECT_EQ(a->gravity_scale(), 0);
    EXPECT_NEAR(a->transform().rotation_degrees(), 45, 1e-3);
    const bh::Vec3 start = a->transform().position();
    EXPECT_NEAR(start.x, b.bowImgObj->transform().position().x, 1e-4);
    steps(10);  // straight and at a steady speed: 10 * sqrt(1/2) a second along each axis
    // Ten frames of 0.02 s are 0.2 s, so 10 * 0.707 * 0.2 is about 1.41 units on each axis. One
    // frame is worth about 0.14, so the tolerance of 0.03 still catches a flight that is a frame
    // too long or too short.
    const float per_axis = 10 * std::sqrt(0.5f) * 0.2f;
    EXPECT_NEAR(a->transform().position().x - start.x, per_axis, 0.03f);
    EXPECT_NEAR(a->transform().position().y - start.y, per_axis, 0.03f);
    auto shots = traced("duel_shot");
    ASSERT_EQ(shots.size(), 1u);
    // Matches the start of the number, so decimals after 45 do not matter.
    EXPECT_NE(shots[0].find("\"angle\":45"), std::string::npos) << shots[0];
}

TEST_F(DuelField, PressAndReleaseWithNoHeldFrameShootsTheLastAimOrNothingBeforeAny) {
    // The aim is worked out on held frames. A press with its release on the very next frame has
    // none, so the shot uses whatever direct_Vec already holds, which is zero on a new archer.
    bow_character& b = archer();
    uint64_t f = next();
    script({{f, Kind::Down, screen({0, 0}), "", false}, {f + 1, Kind::Up, screen({0, 0}), "", false}});
    steps(2);
    ASSERT_TRUE(last_arrow());
    EXPECT_EQ(last_arrow()->velocity(), bh::Vec2(0, 0));  // no aim yet: it just hangs there
    // Removed so that last_arrow finds the arrow of the next shot and not this one.
    w.destroy(last_arrow()->game_object());

    // Asked again, because two frames have gone by since the first script.
    f = next();
    script({{f, Kind::Down, screen({0, 0}), "", false},
            {f + 1, Kind::Move, screen({-2, 0}), "", false},
            {f + 2, Kind::Up, screen({-2, 0}), "", false},
            // A tap somewhere else entirely: no held frame, so the pull of the drag before.
            {f + 5, Kind::Down, screen({3, -2}), "", false},
            {f + 6, Kind::Up, screen({3, -2}), "", false}});
    steps(3);
    w.destroy(last_arrow()->game_object());
    // Runs frames f + 3 to f + 6; the last of them is the tap's release.
    steps(4);
    ASSERT_TRUE(last_arrow());
    EXPECT_NEAR(last_arrow()->velocity().x, 10, 1e-3);
    EXPECT_NEAR(last_arrow()->velocity().y, 0, 1e-3);
    // The pull is kept at its full length, (0, 0) - (-2, 0) = (2, 0), and brought to the arrow's
    // speed when the shot is made.
    EXPECT_EQ(b.direct_Vec, bh::Vec2(2, 0));
}

TEST_F(DuelField, APressLetGoInTheSameFrameShootsAsAQuickReleaseAndLeavesNoMarker) {
    // Press and release reach the archer in one frame here, so the release has to be handled after
    // the press of that same frame. Otherwise the marker and the line would be left on with no
    // finger down.
    bow_character& b = archer();
    uint64_t f = next();
    script({{f, Kind::Down, screen({0, 0}), "", false},
            {f + 1, Kind::Move, screen({-2, 0}), "", false},
            {f + 2, Kind::Up, screen({-2, 0}), "", false},
            // A click: down and up between two frames.
            {f + 5, Kind::Down, screen({3, -2}), "", false},
            {f + 5, Kind::Up, screen({3, -2}), "", false}});
    steps(3);
    w.destroy(last_arrow()->game_object());
    // Frames f + 3 to f + 5, ending on the click itself.
    steps(3);
    ASSERT_TRUE(last_arrow());
    EXPECT_NEAR(last_arrow()->velocity().x, 10, 1e-3);  // the aim of the drag before
    EXPECT_FALSE(b.blackcircle->active_self());
    EXPECT_FALSE(b.linerenderer->game_object().active_self());
    // Two idle frames, so a late second shot from the same click would show up in the count: one
    // for the drag and one for the click.
    steps(2);
    EXPECT_EQ(traced("duel_shot").size(), 2u);
}

// --- the enemy ------------------------------------------------------------------------------------

TEST_F(DuelField, AnEnemyThrownByAHeadShotTakesNoMoreArrows) {
    enemy_character& e = enemy({5, 0, 0}, 10, 0.1f);
    // Exactly the three draws a throw takes. A shake started by a later hit would have to draw
    // more, which shortfall would report at the end.
    chance->push_float(150).push_float(300).push_float(-200);
    e.onHeadShotted();
    const bh::Vec3 thrown_from = e.transform().position();
    bh::GameObject& a = w.instantiate(arrow(), {3, 1.0f, 0}, 0);
    // 20 units a second over 12 frames of 0.02 s is 4.8 units, from x = 3 to about 7.8, well past
    // the enemy at 5. The height of 1.0 is that of the body zone.
    a.get_component<bh::Rigidbody2D>()->set_velocity({20, 0});
    // A Ref turns empty once its object is gone, so it can still be asked after the steps, where a
    // plain reference could not.
    bh::Ref<bh::GameObject> second = &a;
    steps(12);  // through where the body zone is
    EXPECT_TRUE(second);
    EXPECT_GT(second->transform().position().x, thrown_from.x + 1);
    EXPECT_FALSE(e.is_bodyshot);
    EXPECT_TRUE(traced("duel_hit").empty());
    EXPECT_TRUE(lines_of(read_all(trace_path), "shake").empty());
    EXPECT_EQ(chance->shortfall(), 0);  // no shake drew anything
}

TEST_F(DuelField, AnArrowTouchingEitherZoneIsRemovedAtOnceAndRunsItsReactionOnce) {
    struct Case {
        const char* zone;
        float y;
    };
    for (Case c : {Case{"head", 2.2f}, Case{"body", 1.0f}}) {
        SCOPED_TRACE(c.zone);
        enemy_character& e = enemy({5, 0, 0}, 10, 0.1f);
        // The values are all the same, so draws left over from the head case cannot change the
        // body case.
        for (int i = 0; i < 8; ++i) chance->push_float(0.2f);  // push and shake draws, whichever runs
        bh::GameObject& a = w.instantiate(arrow(), {3, c.y, 0}, 0);
        a.get_component<bh::Rigidbody2D>()->set_velocity({20, 0});
        bh::Ref<bh::GameObject> ref = &a;
        // The arrow covers 0.4 units a frame and starts 1.5 units short of the body zone's near
        // edge, so ten frames are plenty. The loop stops as soon as it is gone.
        for (int i = 0; i < 10 && ref; ++i) w.step();
        EXPECT_FALSE(ref);
        // Both flags are checked in both cases, so a zone wired to the other one's reaction would
        // be caught.
        EXPECT_EQ(e.is_headshot, std::string(c.zone) == "head");
        EXPECT_EQ(e.is_bodyshot, std::string(c.zone) == "body");
        // The enemy has to be gone before the next case, which puts another one in the same place.
        // The step lets the requested removal happen.
        w.destroy(e.game_object());
        w.step();
    }
    auto hits = traced("duel_hit");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NE(hits[0].find("\"zone\":\"head\""), std::string::npos);
    EXPECT_NE(hits[1].find("\"zone\":\"body\""), std::string::npos);
}

TEST_F(DuelField, OnlyArrowsAreTakenAndEachByOneZoneOnly) {
    enemy_character& e = enemy({5, 0, 0}, 10, 0.1f);
    // Sits in the middle of the head zone and differs from an arrow by lacking the tag. Zero
    // gravity keeps it there during the steps.
    bh::GameObject& stone = w.create_object("stone");
    stone.transform().set_position({5, 2.2f, 0});
    stone.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
    stone.add_component<bh::CircleCollider2D>(0.2f).set_trigger(true);
    steps(3);
    EXPECT_FALSE(stone.destroy_requested());
    EXPECT_FALSE(e.is_headshot);

    // An arrow across both zones in the same step counts for one of them.
    for (int i = 0; i < 8; ++i) chance->push_float(0.2f);
    bh::GameObject& across = w.create_object("across");
    across.set_tag("arrow");
    // A box 2.0 high centred at 1.7 spans heights 0.7 to 2.7 and so overlaps the body zone and the
    // head zone at once.
    across.transform().set_position({5, 1.7f, 0});
    across.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
    across.add_component<bh::BoxCollider2D>(bh::Vec2{0.2f, 2.0f}).set_trigger(true);
    steps(2);
    // Two flags that differ mean that exactly one is set. Which zone gets the arrow is left open
    // on purpose, as it depends on the order of the contacts.
    EXPECT_NE(e.is_headshot, e.is_bodyshot);
    EXPECT_EQ(traced("duel_hit").size(), 1u);
}

TEST_F(DuelField, HeadShotThrowsTheEnemyRightShakesTheCameraAndRemovesOnlyTheFootCollider) {
    enemy_character& e = enemy({5, 0, 0}, 10, 0.1f);
    // A kinematic body would not answer to forces, so the throw needs a dynamic one. With gravity
    // off as well, the throw alone accounts for the velocity read below.
    e.rigid->set_body_type(bh::BodyType::Dynamic);
    physics.set_gravity({0, 0});
    // A negative horizontal draw still throws to the right: only its size counts.
    chance->push_float(-150).push_float(300).push_float(-200);
    e.onHeadShotted();
    EXPECT_TRUE(e.is_headshot);
    // The third draw is the spin. It is set directly and can be read at once, whereas the velocity
    // is read after a physics step.
    EXPECT_EQ(e.rigid->angular_velocity(), -200);
    w.step();
    EXPECT_GT(e.rigid->velocity().x, 0);
    EXPECT_GT(e.rigid->velocity().y, 0);
    EXPECT_TRUE(camera_animator->was_triggered("Rock"));
    // The Ref to the foot collider is empty because that component was removed. The body, the
    // object and the head zone's collider must remain.
    EXPECT_FALSE(e.footcoll);
    EXPECT_TRUE(e.rigid);
    EXPECT_FALSE(e.game_object().destroy_requested());
    EXPECT_TRUE(e.transform().find("HeadZone")->game_object().get_component<bh::CircleCollider2D>());
    EXPECT_EQ(chance->shortfall(), 0);
}

TEST_F(DuelField, BodyShotShakesLeftFirstAlternatingAndEndsExactlyAtRestWithZZero) {
    // The depth of 0.5 is there to be lost: it holds during the shake and is set to 0 at the end.
    // 0.09 / 0.02 = 4.5, rounded up to five moves.
    enemy_character& e = enemy({5, 1, 0.5f}, 10, 0.09f);  // 0.09 s: five frames of 0.02
    const float d[] = {0.1f, 0.2f, 0.3f, 0.15f, 0.25f};
    for (float v : d) chance->push_float(v);
    e.onBodyShotted();
    EXPECT_TRUE(e.is_bodyshot);
    EXPECT_EQ(e.transform().position().x, 5);  // the first move waits a frame
    // The last move is overwritten by the return to rest within the same frame.
    for (int i = 0; i < 4; ++i) {
        w.step();
        // Each move is measured from the rest position and not from the last place: 5 - 0.1 = 4.9,
        // then 5 + 0.2 = 5.2, then 4.7, then 5.15.
        const float expect = i % 2 == 0 ? 5 - d[i] : 5 + d[i];
        EXPECT_NEAR(e.transform().position().x, expect, 1e-5) << "step " << i;
        EXPECT_NEAR(e.transform().position().y, 1, 1e-5);
        EXPECT_NEAR(e.transform().position().z, 0.5f, 1e-5);
    }
    w.step();
    // Compared exactly, because the rest position is put back as it was and not reached by adding
    // up moves.
    EXPECT_EQ(e.transform().position(), bh::Vec3(5, 1, 0));
    // The fifth draw was taken too, although its move is never seen.
    EXPECT_EQ(chance->remaining(), 0u);
    auto shakes = traced("shake");
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_NE(shakes[0].find("\"steps\":5"), std::string::npos) << shakes[0];
}

TEST_F(DuelField, BodyShotWithNoShakeTimeOnlyPutsTheEnemyAtRest) {
    // Zero and negative times count alike as no shake. Nothing is scripted here, so a single draw
    // would show as a shortfall.
    for (float time : {0.0f, -1.0f}) {
        enemy_character& e = enemy({5, 1, 0.5f}, 10, time);
        e.onBodyShotted();
        // At once, with nothing drawn.
        EXPECT_EQ(e.transform().position(), bh::Vec3(5, 1, 0)) << time;
        w.step();
        EXPECT_EQ(e.transform().position(), bh::Vec3(5, 1, 0)) << time;
        EXPECT_EQ(chance->shortfall(), 0);
        w.destroy(e.game_object());
    }
}

TEST_F(DuelField, TheBarEmptiesOverMaxtimeAndStaysShownAtTheEnd) {
    enemy_character& e = enemy({5, 0, 0}, 1.0f, 0.1f);
    EXPECT_EQ(e.timeleft, 1.0f);
    // 25 frames of 0.02 s are half of the 1.0 s in Maxtime, so the bar stands at 0.5; the next 25
    // bring it to 0.
    steps(25);
    EXPECT_NEAR(e.timeleft_img->fill_amount(), 0.5f, 1e-4);
    steps(25);
    EXPECT_NEAR(e.timeleft_img->fill_amount(), 0.0f, 1e-4);
    steps(5);  // the routine is over: nothing moves any more
    // Taking 0.02 away fifty times may end a hair above zero or a hair below. In the first case
    // one more frame is taken off, hence a range of about one frame instead of an exact zero.
    EXPECT_LE(e.timeleft, 1e-4f);
    EXPECT_GE(e.timeleft, -0.02f);
    EXPECT_TRUE(e.timeleft_obj->active_self());
    // The five extra frames would also bring out a second report, if the end were traced more than
    // once.
    EXPECT_EQ(traced("enemy_time").size(), 1u);
}

TEST_F(DuelField, TheBarIsHiddenOnTheFrameAfterAHit) {
    enemy_character& e = enemy({5, 0, 0}, 1.0f, 0.1f);
    // Enough draws for the shake of 0.1 s that the hit sets off; the bar itself draws nothing.
    chance->push_float(0.1f).push_float(0.1f).push_float(0.1f).push_float(0.1f).push_float(0.1f).push_float(
        0.1f);
    steps(10);
    // Read before the hit: the bar must freeze at this value, since the frame that hides it takes
    // no more time off.
    const float fill = e.timeleft_img->fill_amount();
    e.onBodyShotted();
    // The hit itself leaves the bar alone. The countdown routine notices the hit when it next runs
    // and hides it then.
    EXPECT_TRUE(e.timeleft_obj->active_self());
    w.step();
    EXPECT_FALSE(e.timeleft_obj->active_self());
    EXPECT_EQ(e.timeleft_img->fill_amount(), fill);
    auto left = traced("enemy_time");
    ASSERT_EQ(left.size(), 1u);
    // Ten frames of 0.02 s leave 1.0 - 0.2 = 0.8. Matching the start of the number allows for
    // rounding in later digits.
    EXPECT_NE(left[0].find("\"left\":0.8"), std::string::npos) << left[0];
}

// --- the screen -------------------------------------------------------------------------------------

struct DuelScreen : ::testing::Test {
    std::filesystem::path trace_path =
        std::filesystem::temp_directory_path() /
        ("bowhold-duelscreen-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".jsonl");
    // Stays below trace_path, which its initialiser reads.
    content_tests::GameSceneHarness h{3, false, trace_path.string()};

    void TearDown() override { std::filesystem::remove(trace_path); }
    std::vector<std::string> traced(const std::string& event) {
        h.trace->close();
        return lines_of(read_all(trace_path), event);
    }
    bh::Vec2 screen(bh::Vec2 p) const { return bh::Camera::main(h.world)->world_to_screen(bh::Vec3(p)); }
    /// A drag from the middle of the view that aims from the bow straight at `target`.
    void shoot_at(bh::Vec2 target) {
        // The drag is the reverse of the wanted flight: the finger goes two units from the press,
        // away from the target, so press minus finger points from the bow to it. For a target
        // straight to the right, the finger ends at (-2, 4). This only loads the script; the
        // caller has to step the world.
        duel_manager& dm = *duel_manager::instance;
        const bh::Vec2 from = dm.player->bowImgObj->transform().position().xy();
        const bh::Vec2 press{0, 4};
        const bh::Vec2 finger = press - (target - from).normalized() * 2.0f;
        const uint64_t f = h.world.time().frame_count() + 1;
        std::vector<bh::InputEvent> ev{{f, Kind::Down, screen(press), "", false}};
        // Held frames are what set the aim, so the finger rests at its end point for four of them
        // before it lifts on f + 5.
        for (uint64_t i = 1; i <= 4; ++i) ev.push_back({f + i, Kind::Move, screen(finger), "", false});
        ev.push_back({f + 5, Kind::Up, screen(finger), "", false});
        h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(ev)));
    }
    void tap() {
        // Positions here are already in screen pixels, so no camera is needed. Like shoot_at, this
        // replaces the script and leaves the stepping to the caller.
        const uint64_t f = h.world.time().frame_count() + 1;
        h.world.service<bh::Input>()->set_source(
            std::make_unique<bh::ScriptInputSource>(std::vector<bh::InputEvent>{
                {f, Kind::Down, {640, 400}, "", false}, {f + 1, Kind::Up, {640, 400}, "", false}}));
    }
    // Looks the zone up under the current enemy at each call, so it follows the round. It needs a
    // round with an enemy in place, as nothing here checks for null.
    bh::Vec2 zone(const char* name) {
        return duel_manager::instance->currentEnemy->transform().find(name)->position().xy();
    }
    bool in_state(duel_manager::DuelState s) { return duel_manager::instance->Duelstate == s; }
};

TEST_F(DuelScreen, HeadAndBodyShotsWinRoundsAndTheCountdownLosesOneAndKeepsTheBest) {
    ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
    // The mode's own screen: the shared camera shake is there, no battle and no main HUD.
    ASSERT_TRUE(CameraManager::instance);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_EQ(h.world.current_scene().name(), "BowDuelScene");
    h.world.step();

    shoot_at(zone("HeadZone"));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 100));
    EXPECT_EQ(duel_manager::instance->score, 3);
    // Read as soon as the result shows, before the throw has had the following frames to carry
    // this enemy off to the right.
    const float first_x = duel_manager::instance->currentEnemy->transform().position().x;
    // The condition is never true, so this just lets 30 frames pass on the result before the tap;
    // the return value is of no interest.
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));
    EXPECT_EQ(duel_manager::instance->round, 2);
    EXPECT_GT(duel_manager::instance->currentEnemy->transform().position().x, first_x);  // farther away
    EXPECT_LT(duel_manager::instance->currentEnemy->Maxtime, 4.0f);                      // and quicker

    h.world.step();
    shoot_at(zone("BodyZone"));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 100));
    // A head shot gave 3 and a body shot adds 1.
    EXPECT_EQ(duel_manager::instance->score, 4);
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));

    // Round 3 left alone: the enemy shoots first and the run is over.
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 400));
    EXPECT_EQ(duel_manager::instance->bestScore, 4);
    EXPECT_EQ(read_all(best_path()), "4\n");
    EXPECT_EQ(duel_manager::instance->resultTitle->text, "NEW BEST: 4");
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));
    // A loss starts a new run, from round 1 with no score, whereas a win went on to the next round
    // with its score kept.
    EXPECT_EQ(duel_manager::instance->round, 1);
    EXPECT_EQ(duel_manager::instance->score, 0);

    auto rounds = traced("duel_round");
    // Rounds are traced when they are decided, so the one that has just begun is not among them.
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_NE(rounds[0].find("\"result\":\"win\",\"score\":3"), std::string::npos) << rounds[0];
    EXPECT_NE(rounds[1].find("\"result\":\"win\",\"score\":4"), std::string::npos) << rounds[1];
    EXPECT_NE(rounds[2].find("\"result\":\"loss\",\"score\":4"), std::string::npos) << rounds[2];
}

TEST_F(DuelScreen, AnArrowLetGoInTimeDecidesTheRoundWhenItLands) {
    ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
    duel_manager& dm = *duel_manager::instance;
    h.world.step();
    // The bar runs out a few frames after the release, long before the arrow arrives.
    dm.currentEnemy->timeleft = 0.16f;
    shoot_at(zone("HeadZone"));
    ASSERT_TRUE(h.run_until([&] { return dm.currentEnemy->timeleft <= 0; }, 20));
    EXPECT_FALSE(dm.player->enabled());  // nothing more is let go
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 100));
    EXPECT_EQ(dm.score, 3);
    EXPECT_EQ(dm.resultTitle->text, "HEAD SHOT!");
    // The hit hides the bar even though its time had already run out.
    EXPECT_FALSE(dm.currentEnemy->timeleft_obj->active_self());
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));

    // A miss let go in time: the enemy waits for it to leave, then shoots.
    h.world.step();
    dm.currentEnemy->timeleft = 0.16f;
    // Aims 3.5 units above the centre of the head, so the arrow passes over the enemy and leaves
    // the field.
    shoot_at(zone("HeadZone") + bh::Vec2{0, 3.5f});
    ASSERT_TRUE(h.run_until([&] { return dm.currentEnemy->timeleft <= 0; }, 20));
    h.world.step();
    // Time is up but the arrow is still flying, so the round must stay open for at least this
    // frame.
    EXPECT_TRUE(in_state(duel_manager::DuelState::AIMING));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 200));
    // The score is still the 3 from the first round, which is a new best as none was kept before.
    EXPECT_EQ(dm.resultTitle->text, "NEW BEST: 3");

    auto rounds = traced("duel_round");
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_NE(rounds[0].find("\"win\""), std::string::npos) << rounds[0];
    EXPECT_NE(rounds[1].find("\"loss\""), std::string::npos) << rounds[1];
    EXPECT_EQ(lines_of(read_all(trace_path), "duel_shot").size(), 2u);
}

TEST_F(DuelScreen, TheBestIsWrittenWhenARoundBeatsItAndNewBestIsShownOnlyWhenKept) {
    { std::ofstream(best_path()) << "2\n"; }
    // The best is read when the scene starts, so the file has to be in place by now.
    ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
    duel_manager& dm = *duel_manager::instance;
    EXPECT_EQ(dm.bestScore, 2);
    h.world.step();
    shoot_at(zone("HeadZone"));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 100));
    // Kept at once: a run left now by Back, a quit or a signal has it.
    EXPECT_EQ(read_all(best_path()), "3\n");
    EXPECT_EQ(dm.bestText->text, "BEST 3");

    // The file's place taken by a folder: the next best cannot be written.
    std::filesystem::remove(best_path());
    std::filesystem::create_directory(best_path());
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));
    h.world.step();
    shoot_at(zone("BodyZone"));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 100));
    EXPECT_EQ(dm.score, 4);
    // The score of 4 beats the best, but a best that could not be written is not taken over, so
    // the number shown still agrees with what was last kept.
    EXPECT_EQ(dm.bestScore, 3);
    EXPECT_EQ(dm.bestText->text, "BEST 3");
    EXPECT_NE(dm.best_error().find("duel_best.txt"), std::string::npos) << dm.best_error();
    h.run_until([] { return false; }, 30);
    tap();
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::AIMING); }, 10));
    ASSERT_TRUE(h.run_until([&] { return in_state(duel_manager::DuelState::RESULT); }, 400));
    // The end of the run tells the player of the failed write instead of announcing a new best.
    EXPECT_EQ(dm.resultTitle->text, "BEST NOT SAVED");
}

TEST(DuelLook, TheCameraShakeNeverShowsTheClearColourAtTheEdges) {
    content_tests::GameSceneHarness h(1, true);
    ASSERT_TRUE(h.renderer);
    // Magenta stands out from the scene, so a pixel of this colour means that nothing was drawn
    // there.
    h.renderer->clear_color = bh::Color::rgb8(255, 0, 255);
    ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
    h.world.step();
    // Starts the shake directly, with no hit needed.
    CameraShake();
    int clear = 0;
    for (int frame = 0; frame < 15; ++frame) {
        h.world.step();
        h.renderer->draw(h.world);
        // The middle of each edge and two opposite corners: a view that shifts or tilts too far
        // bares one of these first. Six points over 15 frames make 90 samples.
        for (auto [x, y] : {std::pair{0, 360}, {1279, 360}, {640, 0}, {640, 719}, {0, 0}, {1279, 719}}) {
            const auto p = h.renderer->read_pixel(x, y);
            // Adds 1 for a pixel close to the clear colour; the margins allow for slight rounding
            // or blending.
            clear += p[0] > 240 && p[1] < 15 && p[2] > 240;
        }
    }
    EXPECT_EQ(clear, 0);
}

TEST_F(DuelScreen, ANewRoundClearsArrowsStillInTheAir) {
    ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
    duel_manager& dm = *duel_manager::instance;
    // Shoots without the pointer, so no script or aim is needed.
    dm.player->SHOT({0, 1});  // straight up, so it hits nothing for a while
    bh::Ref<bh::GameObject> arrow;
    h.world.for_each_object([&](bh::GameObject& o) {
        if (o.compare_tag("arrow")) arrow = &o;
    });
    ASSERT_TRUE(arrow);
    h.world.step();
    dm.to_ROUND();
    // The removal is carried out during a step, after which the Ref is empty.
    h.world.step();
    EXPECT_FALSE(arrow);
}

TEST_F(DuelScreen, IsReachedFromTheModeListAndItsBackButtonReturnsThereWithTheRecordIntact) {
    auto tap_at = [&](bh::Vec2 at) {
        // The frame is read at each tap, since the three steps of the tap before have moved it on.
        const uint64_t f = h.world.time().frame_count() + 1;
        h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(
            std::vector<bh::InputEvent>{{f, Kind::Down, at, "", false}, {f + 1, Kind::Up, at, "", false}}));
        for (int i = 0; i < 3; ++i)
            h.world.step();  // the third lays out a screen loaded at the end of the second
    };
    auto centre_of = [&](const std::string& name) {
        // A missing object gives a point off the screen. The tap then hits nothing, and the check
        // of the scene's name that follows fails, instead of a null being followed.
        bh::GameObject* o = h.world.find(name);
        return o ? o->get_component<bh::RectTransform>()->screen_rect().center() : bh::Vec2{-1, -1};
    };
    ASSERT_TRUE(h.load());
    h.world.step();
    // An unusual amount, so that a record reset or reloaded on the way through the screens would
    // be noticed at the end.
    Savedatamanager::instance->Userdata->coin(1234);
    // Belongs to the main screen, so it is used before the first tap leaves that screen.
    const content::MainUi& ui = content::published<content::GameSceneHandles>(h.world)->ui;
    tap_at(ui.modes->get_component<bh::RectTransform>()->screen_rect().center());
    ASSERT_EQ(h.world.current_scene().name(), "ModeListScene");
    tap_at(centre_of("BowDuelScene"));
    ASSERT_EQ(h.world.current_scene().name(), "BowDuelScene");
    EXPECT_EQ(duel_manager::instance->round, 1);
    // The duel and the mode list each have a button of this name. The lookup is made afresh for
    // each tap and finds the one on the current screen.
    tap_at(centre_of("BackButton"));
    EXPECT_EQ(h.world.current_scene().name(), "ModeListScene");
    tap_at(centre_of("BackButton"));
    EXPECT_EQ(h.world.current_scene().name(), "GameScene");
    EXPECT_EQ(Savedatamanager::instance->Userdata->coin(), 1234);
}

TEST(DuelAutoplay, TheSameSeedPlaysTheSameRoundsWonAndLost) {
    std::vector<std::string> runs;
    // Both runs use the same seed and the same number of frames and differ only in the trace
    // file's name.
    for (int i = 0; i < 2; ++i) {
        const auto path =
            std::filesystem::temp_directory_path() / ("bowhold-duelbot-" + std::to_string(i) + ".jsonl");
        {
            // The inner block ends the harness before the file is read, so the trace is complete
            // by then.
            content_tests::GameSceneHarness h(11, false, path.string());
            app::install_autoplay(h.world);
            ASSERT_TRUE(h.world.load_scene_now("BowDuelScene"));
            for (int f = 0; f < 2500; ++f) h.world.step();
        }
        runs.push_back(read_all(path));
        std::filesystem::remove(path);
    }
    // Compares the whole trace and not just the outcomes, so a single shot at another angle would
    // fail it.
    EXPECT_EQ(runs[0], runs[1]);
    const auto rounds = lines_of(runs[0], "duel_round");
    int wins = 0, losses = 0;
    // The conditional picks one of the two counters and the increment applies to that one. A round
    // without a win counts as a loss.
    for (const auto& r : rounds) (r.find("\"win\"") != std::string::npos ? wins : losses)++;
    // Two empty traces would also be equal, so these lower bounds make sure that rounds were
    // really played, with both outcomes among them.
    EXPECT_GE(wins, 3);
    EXPECT_GE(losses, 1);
    EXPECT_FALSE(lines_of(runs[0], "duel_shot").empty());
}

}  // namespace
