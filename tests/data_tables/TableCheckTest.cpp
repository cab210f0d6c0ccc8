/*
 * Checks the loading of the CSV balance tables, the messages given for broken ones, and the
 * balance of the shipped set. The fixture tests copy a valid set into a scratch folder, lay a
 * case's files over it and compare the reported problems as text. The command-line test goes
 * through app::run() and looks at exit codes. The last test simulates a player's progress stage by
 * stage and bounds the hits each monster takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/Tables.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(BOWHOLD_TEST_DATA_DIR) / "tables";

// Drops empty lines, so a trailing newline in expected.txt adds no message. A file that cannot be
// opened gives an empty list, which matches only a load without problems.
std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

/// A scratch folder holding the valid fixture with one case's files laid over it.
struct Scratch {
    fs::path dir;
    explicit Scratch(const fs::path& overlay) {
        dir = fs::temp_directory_path() / ("bowhold_tables_" + overlay.filename().string() + "_" +
                                           std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Clears what an interrupted run may have left under the same name; the plain copies below
        // would fail on existing files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& f : fs::directory_iterator(kFixtures / "valid"))
            fs::copy(f.path(), dir / f.path().filename());
        // The extension filter keeps expected.txt out of the tables folder. An empty overlay
        // leaves the valid set untouched.
        if (!overlay.empty())
            for (const auto& f : fs::directory_iterator(overlay))
                if (f.path().extension() == ".csv")
                    fs::copy(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
    }
    ~Scratch() { fs::remove_all(dir); }
};

std::vector<std::string> problems_without_dir(const content::TablesLoad& load) {
    std::vector<std::string> out;
    for (auto p : load.problems) {
        p.file = fs::path(p.file).filename().string();
        out.push_back(p.text());
    }
    return out;
}

// Takes the arguments by value because argv points into these strings, which must stay alive and
// unmoved until run() returns.
int run_cli(std::vector<std::string> args) {
    args.insert(args.begin(), "bowhold");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::run(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// Each folder under broken/ holds the files that differ from valid/ and the messages they must give.
TEST(TableCheck, EveryBrokenFixtureGivesItsFileLineColumnMessages) {
    int cases = 0;
    for (const auto& c : fs::directory_iterator(kFixtures / "broken")) {
        Scratch s(c.path());
        EXPECT_EQ(problems_without_dir(content::load_tables(s.dir)), read_lines(c.path() / "expected.txt"))
            << "case " << c.path().filename();
        ++cases;
    }
    // A lower bound, so that a fixture folder that has lost its cases does not pass by checking
    // nothing.
    EXPECT_GE(cases, 15);
}

TEST(TableCheck, ValidFixtureLoadsEveryCellAsWritten) {
    const auto load = content::load_tables(kFixtures / "valid");
    ASSERT_TRUE(load.problems.empty()) << load.problems.front().text();
    const auto& t = load.tables;
    ASSERT_EQ(t.stageTable->param.size(), 3u);
    EXPECT_EQ(t.stageTable->param[1].monsterAppearString, "ab r");
    EXPECT_TRUE(t.stageTable->param[2].isLast);
    // A comma within a cell must not split it, just as doubled quotes must come back as single
    // ones in charExplane below.
    EXPECT_EQ(t.per_bowtable->param[1].Name, "Cool Bow, the");
    EXPECT_FLOAT_EQ(t.per_bowtable->param[5].장력, 7.0f);
    EXPECT_EQ(t.per_charactertable->param[0].charExplane, "Says \"hi\"");
    EXPECT_EQ(t.stagedefeatevent_table->param[0].eventtype, Allenumclass::defeateventType::bowgive);
    EXPECT_DOUBLE_EQ(t.per_abilitylv_Table->param[11].upgradeCoin, 12000);
}

TEST(TableCheck, AMissingFileIsNamedAndTheRestStillChecked) {
    Scratch s({});
    fs::remove(s.dir / "Per_BowTable.csv");
    const auto got = problems_without_dir(content::load_tables(s.dir));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "Per_BowTable.csv:1:1: the file cannot be read; every table needs its CSV file");
}

TEST(TableCheck, CheckContentExitsZeroOnTheShippedTablesAndNonZeroOnABrokenCopy) {
    EXPECT_EQ(run_cli({"check-content"}), 0);
    Scratch s(kFixtures / "broken" / "bad_cells");
    // The exit codes differ: 1 for tables with problems, 2 for a folder that does not exist.
    EXPECT_EQ(run_cli({"check-content", s.dir.string()}), 1);
    EXPECT_EQ(run_cli({"check-content", (s.dir / "nowhere").string()}), 2);  // a bad argument
}

// The shipped balance: what the game and a later balance check rely on.
TEST(ShippedTables, MakeALongGameWhoseStagesAreWinnableAtTheLevelEarlierStagesReach) {
    const auto load = content::load_tables(content::default_tables_dir());
    ASSERT_TRUE(load.problems.empty()) << load.problems.front().text();
    const auto& t = load.tables;
    const auto& stages = t.stageTable->param;
    ASSERT_GE(stages.size(), 301u);
    EXPECT_TRUE(stages.back().isLast);
    EXPECT_GE(t.per_abilitylv_Table->param.size(), 1000u);
    EXPECT_GE(t.stagedefeatevent_table->param.size(), 2u);

    // Replays the wins in order: the level on reaching a stage must kill each of its monsters in a
    // few hits, and STR must grow over the game. The player the balance is made for also loses about
    // one stage in seven (a defeat pays 70 % of the EXP) and puts every coin into STR: the 40 in 100
    // monsters that drop one and a rewarded ad every third battle.
    const auto& ability = t.per_abilitylv_Table->param;
    // One defeat per seven stages at 70 % pay adds 0.7 / 7 = 0.1 to each win's EXP, a factor of
    // 1.1.
    constexpr double kDefeatExp = 1 + 0.7 / 7, kCoinsPerMonster = 0.4, kAdCoinsPerBattle = 10;
    content::DesignTables upto = t;
    double coins = 0;
    for (size_t s = 1; s + 1 < stages.size(); ++s) {
        const std::string& line = stages[s - 1].monsterAppearString;
        // Blanks in the line are gaps, not monsters: "ab r" counts 3, which gives 3 * 0.4 + 10 =
        // 11.2 coins.
        coins +=
            kCoinsPerMonster * static_cast<double>(line.size() - std::count(line.begin(), line.end(), ' ')) +
            kAdCoinsPerBattle;
        // A new table for each stage, because the copied DesignTables shares its tables with t and
        // the scaling below would otherwise change the shipped rows.
        upto.stageTable = std::make_shared<stage_Table>();
        upto.stageTable->param.assign(stages.begin(), stages.begin() + static_cast<long>(s));
        for (auto& row : upto.stageTable->param) row.gotcoin *= kDefeatExp;
        // The stage being reached closes the shortened table as its last row, so the level comes
        // from the wins before it.
        upto.stageTable->param.push_back(stages[s]);
        upto.stageTable->param.back().isLast = true;
        int32_t level = content::str_level_after_all_wins(upto);
        // Spends the whole sum afresh for each stage, starting at the level EXP alone gives. Level
        // n pays the price in row n - 1: with 25 coins and prices 10 and 12, two levels are bought
        // and 3 coins stay. The size test keeps level - 1 a valid row.
        for (double left = coins; static_cast<size_t>(level) < ability.size() &&
                                  left >= ability[static_cast<size_t>(level - 1)].upgradeCoin;
             ++level)
            left -= ability[static_cast<size_t>(level - 1)].upgradeCoin;
        const double damage = ability[static_cast<size_t>(level - 1)].STR_Value;
        EXPECT_GE(stages[s].gotcoin, stages[s - 1].gotcoin) << "stage " << s;
        for (const auto& hp : t.perstage_monsterhptable->param) {
            if (hp.stageNum != stages[s].stageNum) continue;
            // Uses the middle of the HP range and rounds up: HP 10 to 20 against damage 4 is 15 /
            // 4 = 3.75, so 4 hits.
            const double hits = std::ceil((hp.Hpmin + hp.HpMax) * 0.5 / damage);
            EXPECT_LE(hits, 6) << "stage " << s << " attackedCount " << hp.monster_attackedCount;
        }
    }
    // Growth is measured on wins alone, without the defeat bonus or bought levels.
    EXPECT_GT(
        t.per_abilitylv_Table->param[static_cast<size_t>(content::str_level_after_all_wins(t)) - 1].STR_Value,
        1000 * t.per_abilitylv_Table->param[0].STR_Value);
}
