// How a game run ends when something outside it intervenes: a signal, a file-size limit, a wrong
// scene name. Each runs the real binary, since signals and limits act on the whole process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this. It is passed to posix_spawn so the child gets
// the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Gives each test its own data folder, named after the process id and the test, so tests running
// side by side do not share saves.
struct RunEnding : ::testing::Test {
    const char* bin = std::getenv("BOWHOLD_BIN");
    fs::path dir;

    void SetUp() override {
        if (!bin) GTEST_SKIP() << "BOWHOLD_BIN is set by ctest";
        dir = fs::temp_directory_path() / ("bowhold-ending-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when dir was never set.
        if (!dir.empty()) fs::remove_all(dir);
    }
    /// Runs a shell command line; its exit status and what it wrote to both streams.
    int shell(const std::string& command, std::string& out) {
        FILE* p = ::popen((command + " 2>&1").c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // This is a wait status and not the plain exit code: callers decode it with WIFEXITED and
        // WEXITSTATUS.
        return ::pclose(p);
    }
};

/// True once the process catches SIGHUP, the last of the quit signals the game takes over.
bool catches_hangup(pid_t pid) {
    // SigCgt is a hexadecimal mask of caught signals with signal n at bit n - 1, so SIGHUP, number
    // 1, is the lowest bit. If the process is gone the file cannot be read and the answer is
    // false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGHUP - 1)) & 1;
    return false;
}

/// Waits up to a minute (sanitizer builds are slow) for the child to end; -1 if it did not.
int wait_for(pid_t pid) {
    for (int i = 0; i < 600; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // By now the child has been killed and reaped. WIFEXITED is false for -1, so a caller's check
    // for a normal exit fails.
    return -1;
}

}  // namespace

TEST_F(RunEnding, EachQuitSignalEndsAHeadlessRunThroughTheQuitCallbacksSoTheRecordIsSaved) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::path data = dir / std::to_string(sig);
        std::string data_arg = data.string();
        // Far more frames than can be played before the signal arrives, so the run does not end by
        // itself.
        std::vector<std::string> args = {bin, "--headless", "--frames", "100000000", "--data-dir", data_arg};
        // These point into the strings of args, which must stay unchanged until the spawn; the
        // list has to end in a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, bin, nullptr, nullptr, argv.data(), environ), 0);
        // A signal sent before the game has its handlers in place would simply kill it, and
        // nothing would be saved.
        for (int i = 0; i < 600 && !catches_hangup(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(catches_hangup(pid)) << "the run never took over the quit signals";
        ::kill(pid, sig);
        int status = wait_for(pid);
        // Tells a normal exit from a death by the signal itself.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(data / "savefolder/SaveData.dat"));
    }
}

TEST_F(RunEnding, AFileSizeLimitFailsTheSaveWithAReasonAndTheRunExitsOne) {
    std::string out;
    // A limit of 0 lets no file grow. Writing past it raises SIGXFSZ, which kills a process by
    // default, so the game has to survive that signal to see the write fail with "File too large".
    // The exec replaces the shell, so the status is the game's own.
    int status = shell(
        "ulimit -f 0 && exec " + std::string(bin) + " --headless --frames 5 --data-dir " + dir.string(), out);
    ASSERT_TRUE(WIFEXITED(status)) << "killed instead of failing the write: status " << status << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("progress could not be saved"), std::string::npos) << out;
    EXPECT_NE(out.find("File too large"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "savefolder/SaveData.dat"));
    // Catches a partial or temporary file that the failed save did not remove.
    for (const auto& e : fs::directory_iterator(dir / "savefolder"))
        ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(RunEnding, AnUnknownSceneIsOneLineNamingTheScenesThereAre) {
    std::string out;
    int status = shell(
        std::string(bin) + " --headless --frames 1 --scene NoSuchScene --data-dir " + dir.string(), out);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // rfind from position 0 can match only at the start, so the output has to begin with this
    // text.
    EXPECT_EQ(out.rfind("bowhold: --scene: no scene is called \"NoSuchScene\"; expected ", 0), 0u) << out;
    EXPECT_NE(out.find("GameScene"), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing is saved for a run that never started";
}

TEST_F(RunEnding, AFolderNameThatIsNotUtf8StillGivesATraceOfValidJson) {
    // The byte E9 on its own is not valid UTF-8, so it cannot go into JSON as it is.
    const fs::path data = dir / "caf\xe9";  // a Latin-1 name, as older systems make them
    const fs::path trace = dir / "trace.jsonl";
    std::string out;
    int status = shell(std::string(bin) + " --headless --frames 3 --data-dir '" + data.string() +
                           "' --trace " + trace.string(),
                       out);
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    std::ifstream in(trace);
    int saves = 0;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, bad JSON comes back as a discarded value, so the failure can
        // print the line.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        if (event["event"] == "save") {
            ++saves;
            // EF BF BD is U+FFFD, the replacement character, standing where E9 was.
            EXPECT_NE(event["path"].get<std::string>().find("caf\xef\xbf\xbd"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(saves, 1);
}
