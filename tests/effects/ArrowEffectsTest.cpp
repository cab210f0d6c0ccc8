// The fire, bomb and thunder arrows' area effects, on the game's own arrow templates, in a small
// field: a few standing monsters and the ground, physics on the game's layers, driven frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/templates/Templates.h"
#include "game/battle/GameManager.h"
#include "game/combat/Monster.h"
#include "game/combat/ThunderEffect.h"
#include "game/combat/arrowScript.h"
#include "game/combat/bombarrow_effect.h"
#include "game/combat/firearroweffect.h"
#include "game/common/BowType.h"
#include "game/common/Instance.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using game_common::bow_number;
using game_common::BowType;
constexpr int kFirebow = bow_number(BowType::firebow), kBombbow = bow_number(BowType::bombbow),
              kThunderbow = bow_number(BowType::thunderbow);

class ArrowEffects : public ::testing::Test {
  protected:
    static std::string test_name() {
        std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : n)
            if (c == '/') c = '_';  // parameterised names carry a slash
        return std::to_string(::getpid()) + "-" + n;
    }
    std::filesystem::path trace_path =
        std::filesystem::temp_directory_path() / ("bowhold-effects-" + test_name() + ".jsonl");
    bh::World w;
    bh::PhysicsWorld& physics = bh::install_physics(w);
    bh::Trace& trace = w.set_service(std::make_shared<bh::Trace>());
    UserDataClass* record = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        ASSERT_EQ(trace.open(trace_path.string()).error, "");
        content::apply_collision_matrix(physics);
        physics.set_gravity({0, 0});  // arrows fly straight, so each test decides what they touch

        // Level 1 deals 40, level 2 deals 70: a damage read at the wrong moment shows.
        auto& tables = w.create_object("tables").add_component<ERDTable_Manager>();
        auto rows = std::make_shared<Per_AbilityLv>();
        for (int p = 0; p < 2; ++p) {
            Per_AbilityLv::Param row;
            row.level = p + 1;
            row.STR_Value = p == 0 ? 40.0 : 70.0;
            rows->param.push_back(row);
        }
        tables.per_abilitylv_Table = rows;

        auto& save_obj = w.create_object("save");
        save_obj.set_active(false);  // never loads or writes a file
        auto& save = save_obj.add_component<Savedatamanager>();
        save.Userdata = std::make_unique<UserDataClass>();
        record = save.Userdata.get();
        game_common::adopt_instance(save);

        // Created but not enabled: enabling would enter tap-to-start.
        bh::GameObject& gm_obj = w.instantiate(bh::Template(
            "GameManager", [](bh::GameObject& o) { o.add_component<GameManager>().set_enabled(false); }));
        gm = gm_obj.get_component<GameManager>();
        gm->BombObj = bh::Template("BombObj", [](bh::GameObject&) {});
        gm->ThunderObj = bh::Template("ThunderObj", [](bh::GameObject&) {});

        auto& ground = w.create_object("Ground");
        ground.set_tag("Ground");
        ground.set_layer(content::layer::Ground);
        ground.transform().set_position({0, -4, 0});
        ground.add_component<bh::BoxCollider2D>(bh::Vec2{60, 1});
    }

    void TearDown() override { std::filesystem::remove(trace_path); }

    /// A standing monster with `colliders` body triggers on its one object, all at its position.
    Monster& monster(bh::Vec2 at, double hp, int colliders = 1) {
        bh::GameObject& o = w.create_object("monster");
        o.set_tag("Enemy");
        o.set_layer(content::layer::Monster);
        o.transform().set_position(bh::Vec3(at));
        auto& m = o.add_component<Monster>();
        // Dynamic, as the game's monsters are: an arrow stuck in one keeps its area touching others.
        m.rigid = &o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
        for (int i = 0; i < colliders; ++i)
            o.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.6f}).set_trigger(true);
        m.totalhp = hp;
        m.currentHP = hp;
        return m;
    }

    /// The game's arrow of `bowNum` at `at`, flying along +x (or -y) at `speed`.
    arrowScript& shoot(int bowNum, bh::Vec2 at, bh::Vec2 velocity) {
        bh::GameObject& o = w.instantiate(content::arrow_template(bowNum), bh::Vec3(at), 0.0f);
        arrowScript& a = *o.get_component<arrowScript>();
        a.rigid->set_velocity(velocity);
        return a;
    }

    template <class T>
    static T& effect_of(arrowScript& a) {
        T* e = a.game_object().get_components_in_children<T>(true).front();
        return *e;
    }

    int objects_named(const std::string& name) {
        int n = 0;
        w.for_each_object(
            [&](bh::GameObject& o) { n += (o.name() == name && !o.destroy_requested()) ? 1 : 0; });
        return n;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    template <class F>
    void step_until(F done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) w.step();
        ASSERT_TRUE(done()) << "not reached in " << limit << " frames";
    }

    /// The lines of one event kind (closes the trace; call it once, at the end).
    std::vector<std::string> traced(const std::string& event) {
        trace.close();
        std::ifstream in(trace_path);
        std::vector<std::string> out;
        const std::string key = "\"event\":\"" + event + "\"";
        for (std::string line; std::getline(in, line);)
            if (line.find(key) != std::string::npos) out.push_back(line);
        return out;
    }
};

// --- bomb and thunder ---------------------------------------------------------------------------

struct BlastCase {
    int bowNum;
    const char* kind;
    const char* visual;
};

class Blast : public ArrowEffects, public ::testing::WithParamInterface<BlastCase> {
  protected:
    double damage_percent(arrowScript& a) {
        return GetParam().bowNum == kBombbow ? effect_of<bombarrow_effect>(a).damage_percent
                                             : effect_of<ThunderEffect>(a).damage_percent;
    }
};

// The hit monster has two colliders, so the area lists it twice and it takes the blast twice;
// a neighbour in the area takes it once, one beyond the area not at all.
TEST_P(Blast, HitsEveryListedEntryWithItsShareOfTheDamageAtTheHit) {
    record->Set_STRlV(1);
    Monster& hit = monster({2, 0}, 1000, 2);
    Monster& near = monster({2.5f, 0.9f}, 1000);
    Monster& far = monster({6, 0}, 1000);
    arrowScript& a = shoot(GetParam().bowNum, {0, 0}, {15, 0});
    // The shot is fired at level 1, but the blast reads the damage when the arrow sticks.
    record->Set_STRlV(2);
    step_until([&] { return a.is_damage_after; });

    const double p = damage_percent(a);
    ASSERT_GT(p, 0.0);
    const double d = 70;
    EXPECT_DOUBLE_EQ(hit.currentHP, 1000 - d - 2 * (p * d));
    EXPECT_DOUBLE_EQ(near.currentHP, 1000 - p * d);
    EXPECT_DOUBLE_EQ(far.currentHP, 1000);
    EXPECT_EQ(objects_named(GetParam().visual), 1);
    auto blasts = traced("blast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NE(blasts[0].find(std::string("\"kind\":\"") + GetParam().kind + "\""), std::string::npos)
        << blasts[0];
    EXPECT_NE(blasts[0].find("\"hits\":3"), std::string::npos) << blasts[0];
}

// Killed by the arrow's own hit, the monster is still listed (twice) when the blast follows in
// the same step, and ignores it.
TEST_P(Blast, AMonsterKilledByTheHitIgnoresTheBlast) {
    Monster& hit = monster({2, 0}, 40, 2);
    arrowScript& a = shoot(GetParam().bowNum, {0, 0}, {15, 0});
    step_until([&] { return a.is_damage_after; });
    EXPECT_DOUBLE_EQ(hit.currentHP, 0);
    EXPECT_EQ(traced("damage").size(), 1u);
}

// Into the ground with no monster near: the visual still appears, nothing is hit.
TEST_P(Blast, InTheGroundWithNobodyNearShowsTheBlastAndHitsNothing) {
    Monster& far = monster({8, 0}, 1000);
    arrowScript& a = shoot(GetParam().bowNum, {0, 0}, {0, -15});
    step_until([&] { return a.is_ground_after; });
    EXPECT_EQ(objects_named(GetParam().visual), 1);
    EXPECT_DOUBLE_EQ(far.currentHP, 1000);
    auto blasts = traced("blast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NE(blasts[0].find("\"hits\":0"), std::string::npos) << blasts[0];
}

INSTANTIATE_TEST_SUITE_P(BombAndThunder, Blast,
                         ::testing::Values(BlastCase{kBombbow, "bomb", "BombObj"},
                                           BlastCase{kThunderbow, "thunder", "ThunderObj"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// A monster that leaves the area before the hit is no longer listed; disabling the effect
// disarms it.
TEST_F(ArrowEffects, LeavingTheAreaUnlistsAndADisabledBombNeverBlasts) {
    Monster& passing = monster({1, 0}, 1000);
    arrowScript& a = shoot(kBombbow, {0, 0}, {0, -15});
    auto& bomb = effect_of<bombarrow_effect>(a);
    w.step();
    ASSERT_EQ(bomb.monsterlist.size(), 1u);
    passing.transform().set_position({20, 0, 0});
    w.step();
    EXPECT_TRUE(bomb.monsterlist.empty());

    bomb.set_enabled(false);
    step_until([&] { return a.is_ground_after; });
    EXPECT_EQ(objects_named("BombObj"), 0);
    EXPECT_TRUE(traced("blast").empty());
}

// --- fire ---------------------------------------------------------------------------------------

// A slow arrow flies beside one monster toward another; the flame reaches both from the start.
// Each burn deals damage_percent × the damage at the shot, on the interval, until the first hit.
TEST_F(ArrowEffects, FireBurnsOnItsIntervalWithTheDamageAtTheShotAndStopsAtTheFirstHit) {
    record->Set_STRlV(1);
    Monster& beside = monster({1.0f, 1.0f}, 1000);
    Monster& ahead = monster({1.5f, 0}, 1000);
    arrowScript& a = shoot(kFirebow, {0, 0}, {1.5f, 0});
    auto& fire = effect_of<firearroweffect>(a);
    fire.damageinterval = 0.05f;  // with 0.02 s steps: a burn every third frame
    const double f = 40 * static_cast<double>(fire.damage_percent);
    ASSERT_GT(f, 0.0);

    steps(9);
    EXPECT_DOUBLE_EQ(beside.currentHP, 1000 - 3 * f);
    record->Set_STRlV(2);  // a level bought in flight does not feed the flame
    steps(3);
    EXPECT_DOUBLE_EQ(beside.currentHP, 1000 - 4 * f);

    step_until([&] { return a.is_damage_after; });
    const double at_hit = beside.currentHP;
    steps(30);
    EXPECT_DOUBLE_EQ(beside.currentHP, at_hit);
    // Both burned alike; the one ahead also took the arrow's hit at level 2.
    EXPECT_DOUBLE_EQ(ahead.currentHP, beside.currentHP - 70);

    auto burns = traced("burn");
    ASSERT_GE(burns.size(), 4u);
    auto frame_of = [](const std::string& line) { return std::stoi(line.substr(line.find(':') + 1)); };
    for (size_t i = 1; i < burns.size(); ++i) {
        EXPECT_EQ(frame_of(burns[i]) - frame_of(burns[i - 1]), 3) << burns[i];
        EXPECT_NE(burns[i].find("\"hits\":2"), std::string::npos) << burns[i];
    }
}

// The burn count over the first nine frames of a flight past a monster, by interval: the time
// grows by one fixed step a frame and a burn needs strictly more than the interval.
TEST_F(ArrowEffects, FireBurnCountFollowsTheInterval) {
    struct Case {
        float interval;
        int burns;
    };
    for (Case c : {Case{0.0f, 9}, Case{0.03f, 4}, Case{0.05f, 3}, Case{0.2f, 0}}) {
        Monster& beside = monster({0, 1.0f}, 1000);
        arrowScript& a = shoot(kFirebow, {0, 0}, {0, 0});
        auto& fire = effect_of<firearroweffect>(a);
        fire.damageinterval = c.interval;
        const double f = 40 * static_cast<double>(fire.damage_percent);
        steps(9);
        EXPECT_DOUBLE_EQ(beside.currentHP, 1000 - c.burns * f) << "interval " << c.interval;
        w.destroy(a.game_object());
        w.destroy(beside.game_object());
        w.step();
    }
}

}  // namespace
