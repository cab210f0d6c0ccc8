// The drag and the arrows on the shipped main screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/sounds/SoundLibrary.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/combat/arrowScript.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/CommandLine.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

// Each call searches the world afresh, so call it again after a step rather than keeping the
// pointers: a step can destroy an arrow.
std::vector<bh::GameObject*> arrows(MainScreen& s) {
    return s.h.world.find_all_with_tag("arrow");
}

TEST(MainScreenAim, AReleaseExactlyOnThePressPointShootsAStillArrow) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    // The press is held for five frames and let go at the very same pixel, so the drag is exactly
    // (0, 0) and has no direction.
    s.press({900, 400});
    s.step(5);
    s.release({900, 400});
    s.step();
    Usercharacter_Controller& input = *Usercharacter_Controller::instance;
    EXPECT_EQ(input.direct_Vec.x, 0);
    EXPECT_EQ(input.direct_Vec.y, 0);
    ASSERT_EQ(arrows(s).size(), 1u);
    s.step(5);
    // Dividing a zero drag by its own length would give NaN, which would spread into the arrow's
    // position; the finite check catches that. The body is tested for null because an arrow need
    // not still carry one by now.
    for (bh::GameObject* a : arrows(s)) {
        bh::Vec3 p = a->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        if (auto* body = a->get_component<bh::Rigidbody2D>()) {
            EXPECT_EQ(body->velocity().x, 0);
        }
    }
}

TEST(MainScreenAim, DeactivatingMidDragLeavesTheMarkerLineHandAndGuideAsTheyWere) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    Usercharacter_Controller& input = *Usercharacter_Controller::instance;
    BowCharacter& archer = *s.gm().currentBowchar;
    s.press({900, 400});
    s.step();
    // One move per frame, so the controller handles each of them. The drag ends 60 pixels left of
    // the press and 20 off it in y, which leaves the marker, line, hand and charge at values that
    // later input would visibly change.
    for (float x : {880.0f, 860.0f, 840.0f}) {
        s.move({x, 420});
        s.step();
    }
    // The input goes off while the press is still held. The values are read after this call, so
    // the comparisons below cover only what later events do, not what the call itself changes.
    input.to_Deactivated();
    const bh::Vec3 marker = input.blackcircle->transform().position();
    const bh::Vec3 line_end = input.linerenderer->get_position(1);
    const bh::Vec3 hand = archer.hand->transform().local_position();
    const float charge = input.gagevalue;
    // A move far from the last point and then the release: a controller still listening would
    // shift the marker and shoot on the second.
    s.move({700, 500});
    s.step();
    s.release({700, 500});
    s.step();
    // Going off hides nothing either: marker, line, hand and guide all stay visible where the drag
    // left them.
    EXPECT_TRUE(input.blackcircle->active_self());
    EXPECT_TRUE(input.linerenderer->game_object().active_self());
    EXPECT_TRUE(archer.hand->active_self());
    EXPECT_TRUE(archer.bow_targetline->active_self());
    EXPECT_EQ(input.blackcircle->transform().position(), marker);
    EXPECT_EQ(input.linerenderer->get_position(1), line_end);
    EXPECT_EQ(archer.hand->transform().local_position(), hand);
    EXPECT_EQ(input.gagevalue, charge);
    EXPECT_TRUE(arrows(s).empty()) << "no shot after the input went off";
}

TEST(MainScreenArrows, AnArrowTouchingAMonsterKilledInTheSameStepStillSticksAndSounds) {
    const std::string trace = (std::filesystem::temp_directory_path() / "bowhold-dead-hit.jsonl").string();
    {
        MainScreen s(1, trace);
        ASSERT_TRUE(s.load());
        s.start_battle();
        ASSERT_TRUE(s.run_until([&] { return !s.gm().CurrentEnemyList.empty(); }, 100));
        Monster& monster = *s.gm().CurrentEnemyList.front()->monsterPrefab;
        // With 1 Hp left the first contact kills, so the second arrow meets a monster that died
        // earlier in the same step.
        monster.set_Hp(1);  // the first arrow kills it
        const bh::Vec2 at = monster.bodycoll->transform().position().xy();
        // A Ref turns false once its object is destroyed, so the arrows can still be asked about
        // after the step; plain pointers would dangle.
        std::vector<bh::Ref<arrowScript>> shot;
        for (int i = 0; i < 2; ++i) {
            // The arrows come straight from the prefab, not from a drag, so both sit exactly on
            // the monster's body. Gravity is off, and body and transform get the same point, so
            // the two contacts fall in the one step below.
            bh::GameObject& a = s.h.world.instantiate(s.gm().Arrow_PREFAB_LIST[0]);
            auto* body = a.get_component<bh::Rigidbody2D>();
            body->set_gravity_scale(0);
            body->set_position(at);
            a.transform().set_position(bh::Vec3(at));
            shot.emplace_back(a.get_component<arrowScript>());
        }
        s.step();
        for (auto& a : shot) EXPECT_FALSE(a) << "stuck in the monster, it went with it";
        // The trace is closed before it is read back, so its last lines are in the file.
        s.h.trace->close();
    }
    const std::string text = testing_support::slurp(trace);
    EXPECT_EQ(testing_support::count_of(text, "\"event\":\"kill\""), 1);
    EXPECT_EQ(testing_support::count_of(text, "\"event\":\"damage\""), 1)
        << "the dead monster took no more damage";
    // Two hit sounds against one kill and one damage event: the second arrow still runs its hit,
    // and only the damage is left out.
    EXPECT_EQ(testing_support::count_of(text, "\"clip\":\"" + std::string(content::kBowHitSounds[0]) + "\""),
              2);
    std::filesystem::remove(trace);
}

}  // namespace

namespace {

// A living walker is never turned: a push with a spin, even one that throws it behind where it came
// from, leaves it upright, walking back to the column, and it reaches it. Dead, it tumbles away.
TEST(MainScreenMonsters, AWalkerPushedAndSpunStaysUprightAndStillReachesTheColumn) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    ASSERT_TRUE(s.run_until([&] { return !s.gm().CurrentEnemyList.empty(); }, 100));
    bh::Ref<Monster_Controller> walker = s.gm().CurrentEnemyList.front();
    walker->monsterPrefab->set_Hp(1e9);  // no stray arrow ends the test early
    auto* body = walker->monsterPrefab->rigid.get();
    ASSERT_TRUE(body);
    // Taken when the walker first appears. The push has to undo the 20 frames of walking that
    // follow and then carry it past this line.
    const float spawn_x = walker->transform().position().x;
    s.step(20);
    // Positive x points away from the column. The spin is set on the body directly, so a walker
    // free to rotate would show a tilt within the next 30 frames.
    body->add_force({25, 6}, bh::ForceMode::Impulse);
    body->set_angular_velocity(720);
    s.step(30);
    EXPECT_GT(walker->transform().position().x, spawn_x) << "thrown behind its spawn line";
    EXPECT_EQ(walker->transform().euler_angles().z, 0);
    // The wait also ends if the walker is destroyed, which keeps the state from being read through
    // an empty Ref. The check after it tells arriving from dying.
    ASSERT_TRUE(
        s.run_until([&] { return !walker || walker->state == Monster_Controller::State::attackMode; }, 3000))
        << "the walker never came back to the column";
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->transform().euler_angles().z, 0);

    Monster& m = *walker->monsterPrefab;
    // Hp drops from 1e9 to 1, so 5 damage is fatal. The spin is read with no step between, so the
    // fly-away must set it within TakeDamage.
    m.set_Hp(1);
    m.TakeDamage(5);
    EXPECT_NE(body->angular_velocity(), 0) << "the fly-away spins the dead";
}

}  // namespace
