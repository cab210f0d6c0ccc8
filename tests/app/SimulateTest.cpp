#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/bots/Autoplay.h"
#include "app/sim/Simulator.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/Tables.h"
#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "support/CommandLine.h"
#include "tests/content/GameSceneHarness.h"

namespace fs = std::filesystem;
using testing_support::count_of;
using testing_support::run_app;
using testing_support::slurp;

namespace {

fs::path scratch(const std::string& name) {
    return testing_support::scratch_in("bowhold_sim_test", name);
}

UserDataClass& rec() {
    return *Savedatamanager::instance->Userdata;
}

TEST(Simulate, RunsSideBySideGiveTheSameFiguresAsOneAtATime) {
    std::vector<std::string> common{"simulate", "--runs",  "3",     "--seed", "5",          "--frames",
                                    "1500",     "--skill", "human", "--buy",  "affordable", "--quiet"};
    // The second run names no JSON file: its summary goes beside its CSV, where the report looks.
    auto with = [&](const std::string& jobs, const std::string& name) {
        auto args = common;
        args.insert(args.end(), {"--jobs", jobs, "--csv", scratch(name + ".csv").string()});
        if (jobs == "1") args.insert(args.end(), {"--json", scratch(name + ".json").string()});
        return run_app(args);
    };
    ASSERT_EQ(with("1", "one"), 0);
    ASSERT_EQ(with("3", "three"), 0);
    const std::string csv = slurp(scratch("one.csv"));
    EXPECT_EQ(csv, slurp(scratch("three.csv")));
    EXPECT_EQ(slurp(scratch("one.json")), slurp(scratch("three.json")));
    // A header and at least the first stage of each run, in run order with its seed.
    EXPECT_EQ(csv.rfind("run,seed,stage,attempts,wins,defeats,", 0), 0u);
    EXPECT_NE(csv.find("\n0,5,0,1,"), std::string::npos);
    EXPECT_NE(csv.find("\n2,7,0,1,"), std::string::npos);
    EXPECT_LT(csv.find("\n1,6,0,"), csv.find("\n2,7,0,"));
    EXPECT_EQ(count_of(slurp(scratch("one.json")), "\"stage\":0,\"runs\":3"), 1);
}

TEST(Simulate, BadArgumentsAndAnUnreadableStartSaveAreRefused) {
    const fs::path junk = scratch("junk.dat");
    std::ofstream(junk) << "not a save";
    for (std::vector<std::string> args : {std::vector<std::string>{"simulate", "--buy", "sometimes"},
                                          {"simulate", "--jobs", "0"},
                                          {"simulate", "--skill", "godlike"},
                                          {"simulate", "--start-save", "/no/such/save.dat"},
                                          {"simulate", "--start-save", junk.string(), "--quiet"}}) {
        EXPECT_EQ(run_app(args), 2) << args[1] << " " << args[2];
    }
}

// Each is refused in one line before the first run plays, so nothing is played in vain and no file
// is left behind.
TEST(Simulate, WhatWouldFailAfterThePlayIsRefusedBeforeTheFirstRun) {
    UserDataClass far;
    far.stageNum = 100000;
    Savedatamanager::Shapes shapes;
    const auto bytes = Savedatamanager::encode(far, shapes);
    const fs::path far_save = scratch("far.dat");
    std::ofstream(far_save, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path junk = scratch("early_junk.dat");
    std::ofstream(junk) << "not a save";
    const std::string csv = scratch("early.csv").string();
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"--aim-error", "nan"}, "--aim-error: 'nan' is not a number from 0 to 45"},
        {{"--reaction", "inf"}, "--reaction: 'inf' is not a number from 0 to 10"},
        {{"--seeds", "1,,2"}, "--seeds: an empty seed in '1,,2'"},
        {{"--start-save", far_save.string()}, "its stage 100000 is not in the stage table"},
        {{"--start-save", junk.string()}, "--start-save: " + junk.string() + ": byte "},
        {{"--csv", "/no/such/folder/out.csv"},
         "--csv: cannot write /no/such/folder/out.csv: there is no folder"},
        {{"--json", "/no/such/folder/out.json"}, "--json: cannot write /no/such/folder/out.json"},
        {{"--csv", "/tmp"}, "--csv: /tmp is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args{"simulate", "--runs", "1", "--frames", "1", "--quiet"};
        if (c.args[0] != "--csv") args.insert(args.end(), {"--csv", csv});
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string said;
        bh::set_log_sink([&said](std::string_view line) { said += std::string(line) + "\n"; });
        EXPECT_EQ(run_app(args), 2);
        bh::set_log_sink({});
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_FALSE(fs::exists(csv));
    }
}

TEST(Simulate, AnAimingErrorMissesWhereThePerfectBotHits) {
    auto hit_share = [](float aim_error) {
        app::SimSettings s;
        s.frames = 2500;
        s.bot.aim_error_degrees = aim_error;
        const auto run = app::simulate_run(s, 3, {});
        EXPECT_TRUE(run) << run.error;
        int shots = 0, hits = 0;
        for (const auto& r : run ? run->rows : std::vector<app::StageRow>{}) {
            shots += r.shots;
            hits += r.hits;
        }
        EXPECT_GT(shots, 10);
        return shots ? static_cast<double>(hits) / shots : 0.0;
    };
    EXPECT_GT(hit_share(0), 0.8);  // a monster may die to the arrow before: the next one misses
    EXPECT_LT(hit_share(12), 0.6);
}

/// Lets the buying bot visit the HUD and the shop with `coins` (given the price of bow 1) until the
/// first battle starts.
bool first_visit_with(content_tests::GameSceneHarness& h, double (*coins)(double bow_cost)) {
    app::BotOptions bot;
    bot.purchases = app::BotOptions::Purchases::WhenAffordable;
    app::install_autoplay(h.world, bot);
    if (!h.load()) return false;
    rec().coin(coins(ERDTable_Manager::instance->getper_bowtable(1)->Cost));
    return h.run_until(
        [] { return GameManager::instance && GameManager::instance->Scenestate == SCENE_STATE::INGAME; },
        4000);
}

// The bot buys through the HUD and the shop as a player would: the next stronger bow first, then
// as many levels as the coins pay; the column level it bought sets the column's HP in the battle.
TEST(Simulate, TheBuyingBotBuysABowThenLevelsUntilTheCoinsRunShort) {
    content_tests::GameSceneHarness h(7);
    ASSERT_TRUE(first_visit_with(h, [](double cost) { return cost + 60.0; }));
    EXPECT_EQ(rec().Get_selectedBowNum(), 1);
    EXPECT_GT(rec().Get_STRlV(), 1);
    EXPECT_GT(rec().Get_CastlelV(), 1);
    // The table holder lives with its screen, and the bot has been to the shop and back since.
    const auto* tables = ERDTable_Manager::instance.get();
    const double str = tables->getAbilitylvRowdata(rec().Get_STRlV())->upgradeCoin;
    const double column = tables->getAbilitylvRowdata(rec().Get_CastlelV())->upgradeCoin;
    EXPECT_LT(rec().coin(), std::min(str, column));
    Column_Script& battle_column = *GameManager::instance->columnScript;
    EXPECT_EQ(battle_column.TotalHp,
              static_cast<int32_t>(tables->getAbilitylvRowdata(rec().Get_CastlelV())->TowerHp));
    EXPECT_EQ(battle_column.CurrentHp, battle_column.TotalHp);
}

// Saving for a bow it cannot pay yet, the bot keeps half of its coins from levels.
TEST(Simulate, TheBuyingBotPutsHalfByTowardABowItCannotPayYet) {
    content_tests::GameSceneHarness h(7);
    app::BotOptions bot;
    bot.purchases = app::BotOptions::Purchases::WhenAffordable;
    app::install_autoplay(h.world, bot);
    ASSERT_TRUE(h.load());
    const double cost = ERDTable_Manager::instance->getper_bowtable(1)->Cost;
    ASSERT_GE(cost, 4);
    rec().coin(cost - 1);
    ASSERT_TRUE(h.run_until(
        [] { return GameManager::instance && GameManager::instance->Scenestate == SCENE_STATE::INGAME; },
        4000));
    EXPECT_EQ(rec().Get_selectedBowNum(), 0);
    EXPECT_GT(rec().Get_STRlV() + rec().Get_CastlelV(), 2);
    EXPECT_GE(rec().coin(), std::floor((cost - 1) * 0.5));
}

// A battle that never ends (monsters that cannot die at a column that cannot fall) ends the run
// at the limit, written as the stage's unfinished attempt.
TEST(Simulate, ABattleThatNeverEndsStopsTheRunAndIsWrittenAsUnfinished) {
    auto tables = std::make_shared<content::DesignTables>();
    ASSERT_TRUE(content::check_tables_at_startup(*tables).empty());
    for (auto& row : tables->perstage_monsterhptable->param) row.Hpmin = row.HpMax = 1e300;
    for (auto& row : tables->per_abilitylv_Table->param) row.TowerHp = 2e9f;
    app::SimSettings s;
    s.tables = tables;
    s.battle_limit_seconds = 20;
    const auto simulated = app::simulate_run(s, 1, {});
    ASSERT_TRUE(simulated) << simulated.error;
    const app::SimRun& run = *simulated;
    EXPECT_EQ(run.end, "unfinished battle");
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows[0].stage, 0);
    EXPECT_EQ(run.rows[0].unfinished, 1);
    EXPECT_EQ(run.rows[0].attempts, 1);
    EXPECT_EQ(run.rows[0].wins + run.rows[0].defeats, 0);
    EXPECT_EQ(run.rows[0].column_hp, 2000000000);  // the column it held, as for any battle
    EXPECT_GT(run.rows[0].seconds, 20);
    EXPECT_LT(run.play_seconds, 40);
    const auto fields = app::stage_csv_fields(app::stage_csv_line(0, 1, run.rows[0]));
    EXPECT_EQ(fields.at("unfinished"), "1");
}

// The player who watches what is offered takes the result panel's reward; the other never does.
TEST(Simulate, ThePlayerWhoWatchesAdsTakesTheOfferedReward) {
    auto ads_watched = [](app::BotOptions::Ads policy) {
        app::SimSettings s;
        s.frames = 4000;
        s.bot.watch_ads = policy;
        const auto run = app::simulate_run(s, 2, {});
        EXPECT_TRUE(run) << run.error;
        int ads = 0;
        for (const auto& r : run ? run->rows : std::vector<app::StageRow>{}) ads += r.ads;
        return ads;
    };
    EXPECT_GE(ads_watched(app::BotOptions::Ads::Offered), 1);
    EXPECT_EQ(ads_watched(app::BotOptions::Ads::Never), 0);
}

}  // namespace

namespace {

/// The column's HP at the start of a battle for each column level a record may hold.
TEST(ColumnLevel, SetsTheColumnsHpAtTheStartOfABattle) {
    struct Case {
        int32_t level;
        int32_t hp;  // -1: TowerHp of the level's row
    };
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{3, -1}, Case{100000, 10}}) {
        content_tests::GameSceneHarness h(1);
        ASSERT_TRUE(h.load());
        rec().castleLv = c.level;  // as a save file may hold it: 0 reads as level 1
        const auto* screen = content::published<content::GameSceneHandles>(h.world);
        screen->ui.tap_to_start->click();
        h.world.step();
        const auto* row = ERDTable_Manager::instance->getAbilitylvRowdata(c.level);
        const int32_t want = c.hp >= 0 ? c.hp : static_cast<int32_t>(row->TowerHp);
        EXPECT_EQ(GameManager::instance->columnScript->TotalHp, want) << c.level;
        EXPECT_EQ(GameManager::instance->columnScript->CurrentHp, want) << c.level;
    }
}

}  // namespace
