#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "support/CommandLine.h"

namespace fs = std::filesystem;
using testing_support::run_app;
using testing_support::slurp;

namespace {

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "bowhold_app_test";
    fs::create_directories(dir);
    return dir / name;
}

}  // namespace

TEST(App, BadArgumentsExitWithTwo) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "x"},
                                          {"--frames", "-3"},
                                          {"--no-such-flag"},
                                          {"--screenshot-at", "12"},
                                          {"--input", "/no/such/script.txt"},
                                          {"--headless", "--frames", "1", "--scene", "NoSuchScene"}}) {
        EXPECT_EQ(run_app(args), 2) << args[0];
    }
}

TEST(App, SandboxReplayOfAnInputScriptGivesIdenticalTracesAndAPicture) {
    fs::path script = scratch("clicks.txt");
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
    ASSERT_EQ(run_app(with({"--trace", b.string()})), 0);
    std::string ta = slurp(a);
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, slurp(b));
    EXPECT_GT(fs::file_size(shot), 10000u);

    // The two clicks each dropped a coin: the object count at the end is two higher than without them.
    fs::path none = scratch("none.jsonl");
    std::ofstream(scratch("empty.txt")) << "";
    auto quiet = common;
    quiet[8] = scratch("empty.txt").string();
    quiet.insert(quiet.end(), {"--trace", none.string()});
    ASSERT_EQ(run_app(quiet), 0);
    auto last_count = [](const std::string& trace) {
        auto at = trace.rfind("\"count\":");
        return std::stoi(trace.substr(at + 8));
    };
    EXPECT_EQ(last_count(ta), last_count(slurp(none)) + 2);
}
