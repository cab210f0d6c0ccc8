/*
 * Drives the whole program in process through `run_app`, giving it command lines and checking the
 * exit code, the logged text and the files left behind. Runs share nothing but files under one
 * scratch folder: a script, trace or recording written by one step is passed by path to the next.
 * The log sink and the data folder override are process-wide, so a test that sets them puts them
 * back. Replays are judged by comparing whole traces as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"
#include "support/CommandLine.h"

namespace fs = std::filesystem;
using testing_support::run_app;
using testing_support::slurp;

namespace {

// Must give the same path for the same name: the sandbox test writes empty.txt through one call
// and passes it on through another.
fs::path scratch(const std::string& name) {
    return testing_support::scratch_in("bowhold_app_test", name);
}

}  // namespace

TEST(App, BadArgumentsExitWithTwo) {
    // The first list spells out its type because the loop deduces its element type from it; the
    // bare lists then convert to that.
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "x"},
                                          {"--frames", "-3"},
                                          {"--no-such-flag"},
                                          {"--screenshot-at", "12"},
                                          {"--input", "/no/such/script.txt"},
                                          {"--headless", "--frames", "1", "--scene", "NoSuchScene"}}) {
        EXPECT_EQ(run_app(args), 2) << args[0];
    }
}

// Each mistake is refused before anything is played, with one line that names it.
TEST(App, MistakesOnTheCommandLineAreNamedBeforePlay) {
    const fs::path empty = scratch("no_save_here");
    // A folder left by an earlier run would defeat both the "no save yet" cases and the last
    // check.
    fs::remove_all(empty);
    // A plain file standing where a parent folder is needed, so creating "sub" under it has to
    // fail.
    const fs::path blocker = scratch("a_file");
    std::ofstream(blocker) << "x";
    // A script past the cap (sparse, so it costs no disk) and one of raw bytes on one long line.
    const fs::path big = scratch("big_script.txt");
    // Made empty first, since `resize_file` needs an existing file; it then grows to 16777217
    // bytes, one past the cap.
    std::ofstream{big};
    fs::resize_file(big, (16u << 20) + 1);
    const fs::path garbage = scratch("garbage_script.txt");
    std::ofstream(garbage, std::ios::binary) << "\x01\xff" << std::string(100000, 'x') << " down 1 2\n";
    struct Case {
        std::vector<std::string> args;
        // 2 for a mistake in the arguments or their files, 1 for a sound command that finds no
        // save.
        int rc;
        std::string said;
    };
    // Frames count from 1, and a run given no `--frames` ends at 500, so 0 and 501 fall just
    // outside on either side.
    const Case cases[] = {
        {{"--headless", "--scene", "NoSuchScene"}, 2, "expected BasketballScene, "},
        {{"save", "frob"}, 2, "save: unknown subcommand \"frob\"; expected dump"},
        {{"save"}, 2, "save: expected a subcommand: dump"},
        {{"save", "dump", "a.dat", "b.dat"}, 2, "not expected: b.dat"},
        {{"--headless", "--frames", "5", "--screenshot-at", "6:x.png"},
         2,
         "frame 6 is past the run's last frame, 5"},
        {{"--headless", "--screenshot-at", "501:x.png"}, 2, "past the run's last frame, 500"},
        {{"--headless", "--screenshot-at", "0:x.png"}, 2, "frame 0 is before the run's first frame, 1"},
        {{"--headless", "--frames", "1", "--data-dir", (blocker / "sub").string()},
         2,
         "--data-dir: cannot create the folder"},
        {{"--data-dir", empty.string(), "save", "dump"},
         1,
         "there is no save yet; looked for it at " + (empty / "savefolder/SaveData.dat").string()},
        // An option that applies to a subcommand may come after it.
        {{"save", "dump", "--data-dir", empty.string()},
         1,
         "there is no save yet; looked for it at " + (empty / "savefolder/SaveData.dat").string()},
        {{"check-content", (empty / "tables").string()},
         2,
         "there is no folder " + (empty / "tables").string()},
        {{"--input", big.string()}, 2, "more than the 16777216 allowed"},
        {{"--input", garbage.string(), "--headless"}, 2, garbage.string() + ":1: \"\\x01\\xFFxxxxxxxx"},
    };
    for (const Case& c : cases) {
        std::string said;
        // The sink holds a reference to this pass's `said`, so it has to be taken off before the
        // string goes out of scope.
        bh::set_log_sink([&said](std::string_view line) { said += std::string(line) + "\n"; });
        EXPECT_EQ(run_app(c.args), c.rc) << c.args[0];
        bh::set_log_sink({});
        // Keeps one case's `--data-dir` from carrying over into the next.
        bh::storage::set_data_dir_override("");
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Empty output would pass here, as `npos` equals the wrapped `size() - 1`; the search
        // above is what rules it out.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
        EXPECT_LT(said.size(), 400u) << "a short excerpt, not the input itself";
        // Only printable ASCII may come out, so the script's raw bytes must have been escaped.
        for (unsigned char ch : said) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << said;
    }
    EXPECT_FALSE(fs::exists(empty));  // looking for a save creates nothing
}

// A picture that cannot be written ends the run with 2 and one line naming the file and why.
TEST(App, AScreenshotThatCannotBeWrittenIsNamed) {
    const fs::path missing = scratch("no_folder_for_the_shot");
    fs::remove_all(missing);
    const std::string shot = (missing / "x.png").string();
    std::string said;
    bh::set_log_sink([&said](std::string_view line) { said += std::string(line) + "\n"; });
    EXPECT_EQ(run_app({"--headless", "--scene", "SandboxScene", "--frames", "2", "--screenshot", shot}), 2);
    bh::set_log_sink({});
    // `rfind` from position 0 matches only at the start; the system's reason may follow in any
    // wording.
    EXPECT_EQ(said.rfind("--screenshot: " + shot + ": cannot write '" + shot + "': ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_FALSE(fs::exists(missing));
}

TEST(App, SandboxReplayOfAnInputScriptGivesIdenticalTracesAndAPicture) {
    fs::path script = scratch("clicks.txt");
    // Each line is a frame, an action and a point; both clicks end well within the 120 frames.
    std::ofstream(script) << "# press the coin button twice\n10 down 1120 140\n12 up 1120 140\n"
                             "40 down 1120 140\n41 up 1120 140\n";
    fs::path a = scratch("a.jsonl"), b = scratch("b.jsonl"), shot = scratch("sandbox.png");
    std::vector<std::string> common{
        "--headless", "--scene", "SandboxScene", "--frames",      "120",
        "--seed",     "7",       "--input",      script.string(), "--trace-objects"};
    auto with = [&](std::vector<std::string> extra) {
        auto args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    ASSERT_EQ(run_app(with({"--trace", a.string(), "--screenshot", shot.string()})), 0);
    // Taking no picture this time also shows that a screenshot leaves the trace unchanged.
    ASSERT_EQ(run_app(with({"--trace", b.string()})), 0);
    std::string ta = slurp(a);
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, slurp(b));
    EXPECT_GT(fs::file_size(shot), 10000u);

    // The two clicks each dropped a coin: the object count at the end is two higher than without them.
    fs::path none = scratch("none.jsonl");
    std::ofstream(scratch("empty.txt")) << "";
    auto quiet = common;
    // Index 8 is the script's path in `common`; adding an argument ahead of it there moves it.
    quiet[8] = scratch("empty.txt").string();
    quiet.insert(quiet.end(), {"--trace", none.string()});
    ASSERT_EQ(run_app(quiet), 0);
    // Reads the number after the last count in the trace; 8 is the length of the key with its
    // quotes and colon.
    auto last_count = [](const std::string& trace) {
        auto at = trace.rfind("\"count\":");
        return std::stoi(trace.substr(at + 8));
    };
    EXPECT_EQ(last_count(ta), last_count(slurp(none)) + 2);
}

// A recording names the seed it was played with, and its replay plays that seed without being told,
// so the replay's trace is the run's; a headless run's trace says nothing of a seed it was given.
TEST(App, ARecordingReplaysWithTheSeedItWasPlayedWith) {
    const fs::path record = scratch("bot.txt"), played = scratch("played.jsonl"),
                   replayed = scratch("replay.jsonl");
    // Clears the data folder before each run, so the replay can't start from progress the recorded
    // run saved.
    auto run = [](std::vector<std::string> args) {
        const fs::path data = scratch("seed_data");
        fs::remove_all(data);
        args.insert(args.end(), {"--headless", "--frames", "1500", "--data-dir", data.string()});
        return run_app(args);
    };
    ASSERT_EQ(run({"--seed", "12345", "--autoplay", "--record", record.string(), "--trace", played.string()}),
              0);
    // The newlines on both sides make it a whole line, so a longer number starting with 12345
    // wouldn't match.
    EXPECT_NE(slurp(record).find("\n# seed 12345\n"), std::string::npos);
    // Neither `--seed` nor `--autoplay` is given: the seed and the input must both come from the
    // recording.
    ASSERT_EQ(run({"--input", record.string(), "--trace", replayed.string()}), 0);
    const std::string a = slurp(played), b = slurp(replayed);
    EXPECT_EQ(a.find("\"event\":\"seed\""), std::string::npos);
    // Drops save events, the one kind of line in which the two runs may differ.
    auto without_saves = [](const std::string& t) {
        std::istringstream in(t);
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (l.find("\"event\":\"save\"") == std::string::npos) out += l + "\n";
        return out;
    };
    // Guards against two traces that agree only because hardly anything happened.
    EXPECT_GT(testing_support::count_of(a, "\"event\":\"spawn\""), 3);
    EXPECT_EQ(without_saves(a), without_saves(b));
}
