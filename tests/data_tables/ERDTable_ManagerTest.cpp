/*
 * Exercises the component that holds the design tables: its row lookups, its random pick of a
 * monster row, and the rule that one live holder exists at a time. The fixture fills a holder with
 * small hand-made tables and gives its world a scripted random source, so a test can dictate each
 * draw. The last test uses a world of its own, without tables.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/data/ERDTable_Manager.h"
#include "platform/core/World.h"

namespace {

struct Tables : ::testing::Test {
    bh::World world;
    ERDTable_Manager* m = nullptr;
    // Borrowed: the world owns the source, so this pointer must not be used once set_random has
    // put in another.
    bh::ScriptedRandom* chance = nullptr;

    void SetUp() override {
        auto scripted = std::make_unique<bh::ScriptedRandom>();
        chance = scripted.get();
        world.set_random(std::move(scripted));
        m = &world.create_object("tables").add_component<ERDTable_Manager>();
        auto ability = std::make_shared<Per_AbilityLv>();
        // The levels are out of order on purpose, so that a lookup by position and one by the
        // level column would give different rows.
        for (int level : {7, 3, 9}) ability->param.push_back({level, level * 10.0, 0, 0, 0, 0});
        m->per_abilitylv_Table = ability;
        auto bows = std::make_shared<Per_BowTable>();
        bows->param = {{2, "first two", 0, 0, 0, 0}, {0, "zero", 0, 0, 0, 0}, {2, "second two", 0, 0, 0, 0}};
        m->per_bowtable = bows;
        auto letters = std::make_shared<monstertransTable>();
        letters->param = {{"a", 10, 1}, {"b", 20, 2}, {"a", 11, 1}, {"a", 12, 3}};
        m->monstertranstable = letters;
    }
};

}  // namespace

TEST_F(Tables, LookupsGoByPositionOrFirstMatch) {
    ASSERT_TRUE(m->getAbilitylvRowdata(1));
    EXPECT_EQ(m->getAbilitylvRowdata(1)->level, 7);  // position decides, not the level column
    EXPECT_EQ(m->getAbilitylvRowdata(3)->level, 9);
    EXPECT_EQ(m->getAbilitylvRowdata(0), nullptr);
    EXPECT_EQ(m->getAbilitylvRowdata(4), nullptr);
    ASSERT_TRUE(m->getper_bowtable(2));
    EXPECT_EQ(m->getper_bowtable(2)->Name, "first two");
    EXPECT_EQ(m->getper_bowtable(5), nullptr);
    EXPECT_TRUE(m->ismonsterExist("a"));
    EXPECT_FALSE(m->ismonsterExist("A"));
    EXPECT_FALSE(m->ismonsterExist("ab"));
}

TEST_F(Tables, GetmonsterNumDrawsAmongTheLettersRowsInTableOrderFromGameplayChance) {
    // Each number is an index among the rows of that letter: "a" has 10, 11 and 12, so 2, 0 and 1
    // give 12, 10 and 11. The last 0 is for "b", which takes a draw even with a single row.
    chance->push_int(2).push_int(0).push_int(1).push_int(0);
    EXPECT_EQ(m->getmonsterNum("a")->monsterNum, 12);
    EXPECT_EQ(m->getmonsterNum("a")->monsterNum, 10);
    EXPECT_EQ(m->getmonsterNum("a")->monsterNum, 11);
    EXPECT_EQ(m->getmonsterNum("b")->monsterNum, 20);
    EXPECT_EQ(m->getmonsterNum("z"), nullptr);  // nothing to draw among: no draw taken
    EXPECT_EQ(chance->remaining(), 0u);
    EXPECT_EQ(chance->shortfall(), 0);
}

TEST_F(Tables, GetmonsterNumIsUniformOverTheRowsWithARealSource) {
    world.set_random(std::make_unique<bh::Random>(7));
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[m->getmonsterNum("a")->monsterNum];
    ASSERT_EQ(seen.size(), 3u);
    // The expected count is 3000 / 3 = 1000 with a standard deviation of about 26, so 120 leaves a
    // margin of more than four deviations.
    for (auto [num, n] : seen) EXPECT_NEAR(n, 1000, 120) << num;
}

TEST(ERDTable_Manager, ASecondHolderDestroysItselfAndADestroyedHolderCountsAsAbsent) {
    bh::World world;
    auto& first_obj = world.create_object("first");
    auto& first = first_obj.add_component<ERDTable_Manager>();
    EXPECT_EQ(ERDTable_Manager::live_instance(), &first);

    auto& second_obj = world.create_object("second");
    second_obj.add_component<ERDTable_Manager>();
    world.step();
    EXPECT_EQ(ERDTable_Manager::live_instance(), &first);
    EXPECT_EQ(world.find("second"), nullptr);

    world.destroy(first_obj);
    world.step();
    EXPECT_EQ(ERDTable_Manager::live_instance(), nullptr);
    auto& third = world.create_object("third").add_component<ERDTable_Manager>();
    EXPECT_EQ(ERDTable_Manager::live_instance(), &third);
}
