// What the main screen shows and plays around a shot: the bow lesson, the aim arc, the charge
// gauge's full moment, and the feedback of kills and column hits. None of it may change the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/views/AimArc.h"
#include "content/views/BowHint.h"
#include "content/views/FloatingTextLook.h"
#include "content/views/ResultStars.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/combat/arrowScript.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/CommandLine.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

/// A trace file of one test, removed with it.
struct TraceFile {
    std::string path;
    explicit TraceFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() / ("bowhold-" + name + ".jsonl")).string()) {}
    // Tests declare the trace before the MainScreen that writes to it, so the screen is destroyed
    // first and the file is removed last.
    ~TraceFile() { std::filesystem::remove(path); }
    // Counts over the whole trace so far, so a later call includes earlier sounds. The flush puts
    // pending lines on disk before the file is read, and the quotes around the name keep a longer
    // clip name from matching.
    int sounds(MainScreen& s, const std::string& clip) const {
        s.h.trace->flush();
        return testing_support::count_of(testing_support::slurp(path), "\"clip\":\"" + clip + "\"");
    }
};

/// Presses on the field, pulls to `to` and holds there for `frames` frames (the button stays down).
void draw_bow(MainScreen& s, bh::Vec2 to, int frames) {
    // The press takes a frame of its own, so the button has been down for frames + 1 steps on
    // return. The caller has to release it.
    s.press(MainScreen::kField);
    s.step();
    for (int i = 0; i < frames; ++i) {
        s.move(to);
        s.step();
    }
}

std::vector<bh::Vec2> shown_dots(BowCharacter& archer) {
    std::vector<bh::Vec2> out;
    // Unused dots stay as inactive children and are skipped. Child order is kept, so the last
    // element is the far end of the arc.
    for (bh::Transform* dot : archer.bow_targetline->transform().children())
        if (dot->game_object().active_self()) out.push_back(dot->position().xy());
    return out;
}

// Shortest distance from p to the polyline through path. With fewer than two points there is no
// segment, and the result is the largest float.
float distance_to_path(bh::Vec2 p, const std::vector<bh::Vec2>& path) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 1; i < path.size(); ++i) {
        const bh::Vec2 a = path[i - 1], ab = path[i] - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // t is where p projects onto the segment, clamped to its ends. For a = (0,0), ab = (4,0)
        // and p = (5,3) it is 20/16, clamped to 1, so the distance is measured to (4,0). A segment
        // of zero length, from an arrow that did not move in a step, takes t = 0 instead of
        // dividing by zero.
        const float t = len2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.0f, 1.0f) : 0;
        best = std::min(best, bh::distance(p, a + ab * t));
    }
    return best;
}

TEST(AimArc, TheDotsLieOnThePathTheArrowThenFliesAndEndAtTheGround) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    BowCharacter& archer = *s.gm().currentBowchar;
    // Steeply up at full charge, so the arrow comes down on the open field before any monster.
    const bh::Vec2 pull_to = MainScreen::kField + bh::Vec2{-30, 120};
    draw_bow(s, pull_to, 60);
    ASSERT_EQ(Usercharacter_Controller::instance->gagevalue, 1.0f);
    const std::vector<bh::Vec2> dots = shown_dots(archer);
    // Enough dots must be shown for the comparison below to mean something, and dots.back() needs
    // at least one.
    ASSERT_GE(dots.size(), 20u);

    s.release(pull_to);
    s.step();
    std::vector<bh::GameObject*> shot = s.h.world.find_all_with_tag("arrow");
    ASSERT_EQ(shot.size(), 1u);
    bh::Ref<arrowScript> arrow = shot[0]->get_component<arrowScript>();
    // The path starts at the bow, so dots lying before the arrow's first recorded position still
    // have a segment to be measured against.
    std::vector<bh::Vec2> flown{archer.bowImgObj->transform().position().xy()};
    // The reference is tested first because it turns false if the arrow is destroyed. The size
    // limit ends the loop if the arrow never lands.
    while (arrow && !arrow->is_ground_after && flown.size() < 400) {
        flown.push_back(arrow->transform().position().xy());
        s.step();
    }
    ASSERT_TRUE(arrow && arrow->is_ground_after);
    for (bh::Vec2 d : dots) EXPECT_LT(distance_to_path(d, flown), 0.05f) << d.x << ", " << d.y;
    // Each position is recorded before its step, so flown.back() is one step short of the landing;
    // the tolerance is therefore wider than for the dots along the path.
    EXPECT_LT(bh::distance(dots.back(), flown.back()), 0.8f) << "the arc runs down to where the arrow lands";
}

TEST(AimArc, AWeakDrawShowsAShortArcAndNoneOfItBelowTheGround) {
    const bh::TrajectoryPredictor p({0, -9.81f}, 0.02f);
    const content::ArcShape shape;
    auto reach = [&](float speed) {
        const auto pts =
            content::arc_points(p, {.position = {-7.7f, 6.2f}, .velocity = {speed, speed * 0.5f}}, shape);
        for (bh::Vec2 q : pts) EXPECT_GE(q.y, shape.floor_y);
        // An arc without points counts as reaching no further than its start, which keeps the
        // comparisons below defined.
        return pts.empty() ? -7.7f : pts.back().x;
    };
    EXPECT_LT(reach(1.4f), reach(7.0f));
    EXPECT_LT(reach(7.0f), reach(14.0f));
    // Let go at no charge, the arrow drops straight from the bow.
    for (bh::Vec2 q : content::arc_points(p, {.position = {-7.7f, 6.2f}}, shape)) EXPECT_FLOAT_EQ(q.x, -7.7f);
}

TEST(ChargeGauge, ClicksOnceWhenADrawReachesFullAndNotForAShortOne) {
    TraceFile trace("gauge-full");
    MainScreen s(1, trace.path);
    ASSERT_TRUE(s.load());
    s.start_battle();
    const bh::Vec2 to = MainScreen::kField + bh::Vec2{-120, 60};
    struct Draw {
        int frames;
        // A running total, since the trace is never cleared: the 70-frame draw clicks once
        // although it is held past full, the 20-frame draw adds nothing, and the 55-frame draw
        // brings it to 2.
        int clicks_after;
    };
    // The wooden bow fills in 50 held frames.
    for (Draw d : {Draw{70, 1}, Draw{20, 1}, Draw{55, 2}}) {
        draw_bow(s, to, d.frames);
        s.release(to);
        s.step();
        EXPECT_EQ(trace.sounds(s, "gauge_full"), d.clicks_after)
            << "after a draw of " << d.frames << " frames";
    }
}

TEST(BowHint, ShowsOverTheBattlesOfANewRecordUntilTheFirstHit) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    bh::GameObject& body = s.h.world.find("BowHint")->transform().find("Body")->game_object();
    s.step();
    EXPECT_FALSE(body.active_self()) << "tap-to-start has its own prompt";
    s.start_battle();
    s.step();
    EXPECT_TRUE(body.active_self());
    ASSERT_TRUE(s.run_until([&] { return !s.gm().CurrentEnemyList.empty(); }, 200));
    // Damage dealt directly counts as the first hit, so the test needs no aimed shot. One point is
    // enough.
    s.gm().CurrentEnemyList.front()->monsterPrefab->TakeDamage(1);
    s.step();
    EXPECT_FALSE(body.active_self());
    // Lost or won, the next battle of this run needs no lesson.
    s.gm().to_GAMEOVER();
    s.gm().to_TAPTOSTART();
    s.start_battle();
    s.step(3);
    EXPECT_FALSE(body.active_self());
}

TEST(BowHint, AnExperiencedRecordNeverSeesIt) {
    MainScreen s;
    // The record has to be written before load(), which reads it.
    s.save_record([](UserDataClass& r) { r.stageNum = 3; });
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.step(3);
    EXPECT_FALSE(s.h.world.find("BowHint")->transform().find("Body")->game_object().active_self());
}

TEST(HitFeedback, AKillPuffsAndSoundsAndAColumnHitKnocksAndShakesOnlyTheDrawing) {
    TraceFile trace("hit-feedback");
    MainScreen s(1, trace.path);
    ASSERT_TRUE(s.load());
    s.start_battle();
    ASSERT_TRUE(s.run_until([&] { return !s.gm().CurrentEnemyList.empty(); }, 200));
    Monster& monster = *s.gm().CurrentEnemyList.front()->monsterPrefab;
    // Damage equal to the remaining health is just enough to kill. The monster is not touched
    // after this, as it may be gone by the next step.
    monster.TakeDamage(monster.currentHP);
    EXPECT_NE(s.h.world.find("DeadEffectObj"), nullptr);
    s.step();
    EXPECT_EQ(trace.sounds(s, "monster_death"), 1);

    bh::Camera& cam = *bh::Camera::main(s.h.world);
    // The camera's place and the pointer's world position are taken before the hit, to be compared
    // while the shake is running.
    const bh::Vec3 at = cam.transform().position();
    const bh::Vec3 pointer = cam.screen_to_world(MainScreen::kField);
    s.gm().columnScript->TakeDamage(1);
    s.step();
    EXPECT_EQ(trace.sounds(s, "rock"), 1);
    // The shake lives in draw_offset alone, which moves the picture but enters neither the
    // transform nor screen_to_world.
    EXPECT_NE(cam.draw_offset, bh::Vec2{});
    EXPECT_EQ(cam.transform().position(), at) << "the camera itself stays, so aim is as it would be";
    EXPECT_EQ(cam.screen_to_world(MainScreen::kField), pointer);
    s.step(20);
    // The offset must return to exactly zero, or each hit would leave the picture displaced.
    EXPECT_EQ(cam.draw_offset, bh::Vec2{});
}

TEST(FloatingTextLook, ReadsTheDamageTextsAndGrowsAHitALittleWithItsSize) {
    struct Case {
        const char* text;
        std::optional<double> damage;
    };
    for (const Case& c :
         {Case{"-10", 10.0}, Case{"-991h", 991e21}, Case{"-2za", 2 * std::pow(1000.0, 26)},
          Case{"SHOOT!", std::nullopt}, Case{"-", std::nullopt}, Case{"-12%", std::nullopt}}) {
        const std::optional<double> got = content::damage_of_text(c.text);
        // Whether a number was read is asserted first, so that *c.damage is not read when the case
        // expects none.
        ASSERT_EQ(got.has_value(), c.damage.has_value()) << c.text;
        if (got) {
            // The ratio is compared because the values run from 10 to 2e78, where no single
            // absolute tolerance would fit.
            EXPECT_NEAR(*got / *c.damage, 1.0, 1e-9) << c.text;
        }
    }
    EXPECT_FLOAT_EQ(content::damage_text_scale(10, 10), 1.0f);
    EXPECT_LT(content::damage_text_scale(3, 10), 1.0f) << "a burn's share";
    EXPECT_GT(content::damage_text_scale(15, 10), 1.0f) << "a thunder hit";
    // Extreme ratios are clamped, to 1.35 at the top and 0.8 at the bottom, so a text stays
    // readable whatever the damage.
    EXPECT_FLOAT_EQ(content::damage_text_scale(1e30, 10), 1.35f);
    EXPECT_FLOAT_EQ(content::damage_text_scale(1e-30, 10), 0.8f);
}

TEST(AfterTheBattle, ADrawCutShortByTheEndLeavesTheArcAndTheGaugeAsTheyWere) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    BowCharacter& archer = *s.gm().currentBowchar;
    // Twenty frames leave the gauge partly filled, and the button is still down when the victory
    // comes.
    draw_bow(s, MainScreen::kField + bh::Vec2{-120, 60}, 20);
    const auto dots = shown_dots(archer);
    ASSERT_FALSE(dots.empty());
    s.gm().to_GameVictory();
    s.step(5);
    EXPECT_TRUE(archer.bow_targetline->active_self()) << "the guide itself keeps its state";
    EXPECT_EQ(shown_dots(archer), dots) << "and shows the arc of the moment the input stopped";
    EXPECT_TRUE(archer.gagebar_image->game_object()
                    .transform()
                    .parent()
                    ->game_object()
                    .get_component<bh::Canvas>()
                    ->enabled())
        << "the charge stays shown as it was";
}

TEST(ResultStars, CountTheColumnHpLeft) {
    struct Case {
        bool victory;
        int hp, total, stars;
    };
    // Three stars need an untouched column. Half is the next border: 5 of 10 still gives two, 4 of
    // 10 gives one. A defeat gives none, even at full health.
    for (Case c : {Case{true, 10, 10, 3}, Case{true, 9, 10, 2}, Case{true, 5, 10, 2}, Case{true, 4, 10, 1},
                   Case{true, 1, 10, 1}, Case{false, 10, 10, 0}, Case{false, 0, 10, 0}})
        EXPECT_EQ(content::result_stars(c.victory, c.hp, c.total), c.stars)
            << c.victory << " " << c.hp << "/" << c.total;
}

TEST(ResultStars, TheVictoryPanelFillsThemFromTheColumn) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    s.gm().columnScript->TakeDamage(3);
    s.gm().to_GameVictory();
    s.step();
    content::ResultStars& stars = *s.gm().victoryscript->get_component<content::ResultStars>();
    int full = 0;
    for (auto& star : stars.stars) {
        // Stars that were not earned are shown too; only their picture differs, so the earned ones
        // are counted by sprite.
        EXPECT_TRUE(star->game_object().active_in_hierarchy());
        full += star->sprite == stars.full ? 1 : 0;
    }
    EXPECT_EQ(full, 2);
}

}  // namespace
