// The side modes' best-score files: what each mode's file accepts, what is refused and kept aside,
// and that a best is compared as it is stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/sidemodes/BestScoreFile.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "game/sidemodes/duel/duel_manager.h"
#include "game/sidemodes/flight/FlightGame.h"
#include "platform/core/Log.h"
#include "tests/content/GameSceneHarness.h"
#include "tests/support/CommandLine.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory named after the process and the running test, so tests run in parallel don't
// share one. It must be built inside a test body, because current_test_info() is null outside a
// running test.
struct Folder {
    fs::path dir =
        fs::temp_directory_path() / ("bowhold-best-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        // The name is the same for each Folder in one test, so leftovers are cleared first;
        // otherwise kept_aside could count files from an earlier case.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    /// The files beside the best that hold what was moved aside.
    int kept_aside(const std::string& content) const {
        int n = 0;
        // Each comparison adds 0 or 1. The marker may stand anywhere in the name, so a file with
        // more text after it counts too, but its bytes must equal the content exactly.
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".unreadable") != std::string::npos &&
                 testing_support::slurp(e.path()) == content;
        return n;
    }
};

// Writes each text as the mode's file and loads it. An accepted text must give its value and leave
// nothing aside; a refused one must be moved away by load() itself, after which a store and a
// second load must work on the same path.
TEST(BestScoreFile, EachModeReadsItsOwnLineAndRefusesTheRestKeepingItAside) {
    struct Case {
        const BestScoreFile::Format* format;
        const char* text;
        double value;  // < 0: refused
    };
    // Named rather than built in the table, because the case keeps only the c_str() pointer and
    // the string has to outlive the loop.
    const std::string huge(300, '1');
    const Case cases[] = {
        {&duel_manager::kBestFormat, "12\n", 12},
        {&duel_manager::kBestFormat, "7", 7},
        {&duel_manager::kBestFormat, "0\r\n", 0},
        {&duel_manager::kBestFormat, "twelve\n", -1},
        {&duel_manager::kBestFormat, "-3\n", -1},
        {&duel_manager::kBestFormat, "2.5\n", -1},
        {&duel_manager::kBestFormat, "", -1},
        {&duel_manager::kBestFormat, "12\n13\n", -1},
        {&duel_manager::kBestFormat, "99999999999999999999999\n", -1},
        {&FlightGame::kBestFormat, "best 12.34\n", 12.34},
        {&FlightGame::kBestFormat, "best 86400.00\n", 86400},
        {&FlightGame::kBestFormat, "best 86400.01\n", -1},  // more than a day
        {&FlightGame::kBestFormat, "best 1e30\n", -1},
        {&FlightGame::kBestFormat, "best 1000000000000000000000000000000\n", -1},
        {&FlightGame::kBestFormat, "best nan\n", -1},
        {&FlightGame::kBestFormat, "best soon\n", -1},
        {&FlightGame::kBestFormat, "12.34\n", -1},
        {&basketball_manager::kBestFormat, "best 9.44\n", 9.44},
        {&basketball_manager::kBestFormat, "best -1.00\n", -1},
        {&basketball_manager::kBestFormat, huge.c_str(), -1},  // over the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->file + " holding \"" + c.text + "\"");
        Folder f;
        const fs::path path = f.dir / c.format->file;
        // Binary mode keeps "\r\n" and "\n" as written, so kept_aside can compare bytes. The
        // temporary stream closes at the end of this statement, before load() opens the file.
        std::ofstream(path, std::ios::binary) << c.text;
        BestScoreFile file(*c.format, path.string());
        const auto best = file.load();
        if (c.value >= 0) {
            ASSERT_TRUE(best) << best.error;
            // Two layers: the outer result says whether loading succeeded, the inner one whether
            // there is a best at all. A missing file succeeds with an empty inner value.
            ASSERT_TRUE(*best);
            EXPECT_DOUBLE_EQ(**best, c.value);
            EXPECT_EQ(f.kept_aside(c.text), 0);
            continue;
        }
        EXPECT_FALSE(best);
        EXPECT_NE(best.error.find(path.string()), std::string::npos) << best.error;
        EXPECT_NE(best.error.find("kept as"), std::string::npos) << best.error;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(f.kept_aside(c.text), 1);
        // The next best is written beside what was kept.
        const auto stored = file.store(20);
        ASSERT_TRUE(stored) << stored.error;
        const auto again = file.load();
        ASSERT_TRUE(again) << again.error;
        // A missing best becomes -1 and fails the comparison instead of being dereferenced while
        // empty.
        EXPECT_DOUBLE_EQ(again->value_or(-1), 20);
        // Still one: storing 20 neither overwrote the kept file nor set another copy aside.
        EXPECT_EQ(f.kept_aside(c.text), 1);
    }
}

TEST(BestScoreFile, AHugeFileIsRefusedUnreadAndMovedAside) {
    Folder f;
    const fs::path path = f.dir / "flight_best.txt";
    // Starts like a line this format accepts, so the refusal has to come from the size.
    std::ofstream(path) << "best 1";
    fs::resize_file(path, 3ull << 30);  // sparse: three gigabytes that take no room
    BestScoreFile file(FlightGame::kBestFormat, path.string());
    const auto best = file.load();
    EXPECT_FALSE(best);
    EXPECT_NE(best.error.find("more than the 256 allowed"), std::string::npos) << best.error;
    EXPECT_FALSE(fs::exists(path));
    bool kept = false;
    // Recognised by size alone, since comparing contents would mean reading all three gigabytes.
    for (const auto& e : fs::directory_iterator(f.dir))
        kept = kept || fs::file_size(e.path()) == (3ull << 30);
    EXPECT_TRUE(kept);
}

TEST(BestScoreFile, StoresWhatItComparesAndSaysWhyItCannotStore) {
    Folder f;
    // The "sub" folder does not exist yet: load() must treat that as no best, and store() must
    // create it.
    BestScoreFile file(FlightGame::kBestFormat, (f.dir / "sub" / "flight_best.txt").string());
    const auto none = file.load();  // none yet, and that is no error
    ASSERT_TRUE(none) << none.error;
    EXPECT_FALSE(*none);
    const auto stored = file.store(12.3449f);
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ(testing_support::slurp(f.dir / "sub" / "flight_best.txt"), "best 12.34\n");
    // What a later run compares with the stored best: an equal time to the hundredth is no better.
    const auto best = file.load();
    ASSERT_TRUE(best && *best) << best.error;
    // 12.3449 is written as 12.34, and kept() gives the very value read back, so exact equality
    // holds. Comparing the raw 12.3449 with the stored 12.34 would make the same time look like a
    // new best.
    EXPECT_EQ(file.kept(12.3449f), **best);
    EXPECT_EQ(BestScoreFile(duel_manager::kBestFormat).kept(7), 7);

    // A folder where the file should be: nothing written, and the reason given.
    const fs::path blocked = f.dir / "duel_best.txt";
    fs::create_directories(blocked);
    BestScoreFile duel(duel_manager::kBestFormat, blocked.string());
    // Either an error or an empty best will do here; only a value would be wrong.
    const auto none_there = duel.load();
    EXPECT_FALSE(none_there && *none_there);
    const auto refused = duel.store(5);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find(blocked.string()), std::string::npos) << refused.error;
    // The folder must survive both calls, neither replaced by a file nor moved aside.
    EXPECT_TRUE(fs::is_directory(blocked));
}

// Each mode opening on a damaged best says so in the log, naming the file and where it was kept,
// and plays on from no best; a mode with no file yet says nothing.
TEST(BestScoreFile, AModeOpeningOnADamagedBestSaysWhereItWasKept) {
    const struct {
        const char* scene;
        const BestScoreFile::Format* format;
        const char* said;
    } modes[] = {{"BowDuelScene", &duel_manager::kBestFormat, "duel best score: "},
                 {"FlightScene", &FlightGame::kBestFormat, "flight best time: "},
                 {"BasketballScene", &basketball_manager::kBestFormat, "basketball best distance: "}};
    for (const auto& mode : modes) {
        for (bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(mode.scene) + (damaged ? ", damaged" : ", no file"));
            std::vector<std::string> lines;
            bh::set_log_sink([&lines](std::string_view l) { lines.emplace_back(l); });
            content_tests::GameSceneHarness h;
            const fs::path file = h.data_dir / mode.format->file;
            // Written after the harness exists, which supplies data_dir, and before the scene
            // loads, since the mode reads its best on opening.
            if (damaged) std::ofstream(file, std::ios::binary) << "not a number\n";
            ASSERT_TRUE(h.world.load_scene_now(mode.scene));
            // The sink's lambda refers to lines, which ends with this pass, so it is replaced
            // here.
            bh::set_log_sink({});
            std::vector<std::string> told;
            for (const std::string& l : lines)
                if (l.starts_with(mode.said)) told.push_back(l);
            if (!damaged) {
                // The message is evaluated only on failure, when told has at least one entry, so
                // front() is valid.
                EXPECT_TRUE(told.empty()) << told.front();
                continue;
            }
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(lines);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix check.
            EXPECT_EQ(told[0].rfind(std::string(mode.said) + file.string() + ": line 1: expected", 0), 0u)
                << told[0];
            EXPECT_NE(told[0].find("; kept as " + file.string() + ".unreadable"), std::string::npos)
                << told[0];
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

}  // namespace
