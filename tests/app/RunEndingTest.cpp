// How a game run ends when something outside it intervenes: a signal, a file-size limit, a wrong
// scene name. Each runs the real binary, since signals and limits act on the whole process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

/// True once the process catches SIGQUIT, the last of the quit signals the game takes over.
bool catches_quit_signals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGQUIT - 1)) & 1;
    return false;
}

/// `command` run as the unprivileged user nobody when we are root, for whom no permission bit
/// counts; empty when no user can be switched to here.
std::string unprivileged(const std::string& command) {
    if (::geteuid() != 0) return command;
    const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (std::system((setpriv + "true >/dev/null 2>&1").c_str()) != 0) return {};
    // The build may lie in a folder only its owner may enter (a clone in a private temporary
    // folder): then the game cannot run as anyone else, and the test has nothing to show.
    const char* bin = std::getenv("BOWHOLD_BIN");
    const std::string reach = setpriv + "test -x " + std::string(bin ? bin : "/nonexistent") + " -a -r " +
                              std::string(BOWHOLD_SOURCE_DIR) + "/content/tables/stage_Table.csv";
    if (std::system((reach + " >/dev/null 2>&1").c_str()) != 0) return {};
    return setpriv + command;
}

/// The names and bytes of every file under a folder, to see that a run touched nothing.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string& bytes = out[e.path().string()];
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

/// A save of a few stages, made by a short run.
void make_save(const char* bin, const fs::path& data) {
    const std::string cmd =
        std::string(bin) + " --headless --autoplay --frames 1500 --data-dir " + data.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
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
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        fs::path data = dir / std::to_string(sig);
        std::string data_arg = data.string();
        std::vector<std::string> args = {bin, "--headless", "--frames", "100000000", "--data-dir", data_arg};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, bin, nullptr, nullptr, argv.data(), environ), 0);
        for (int i = 0; i < 600 && !catches_quit_signals(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(catches_quit_signals(pid)) << "the run never took over the quit signals";
        ::kill(pid, sig);
        int status = wait_for(pid);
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

TEST_F(RunEnding, ASecondGameOnADataFolderInUseSaysSoInOneLineAndTouchesNothing) {
    make_save(bin, dir);
    // What an interrupted save leaves, which a start would clear: here it must stay.
    std::ofstream(dir / "savefolder/SaveData.dat.tmp-AbC123") << "half a save";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    struct Holder {  // another game: holds the folder's lock until killed
        pid_t pid = ::fork();
        ~Holder() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } holder;
    if (holder.pid == 0) {
        ::close(ready[0]);
        int fd = ::open((dir / "bowhold.lock").c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const auto before = contents(dir);
    std::string out;
    int status = shell(std::string(bin) + " --headless --frames 3 --data-dir " + dir.string(), out);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_EQ(out, "bowhold: the data folder " + dir.string() + " is in use by another Bowhold\n");
    EXPECT_EQ(contents(dir), before);
    // Reading needs no lock.
    std::string dumped;
    EXPECT_EQ(WEXITSTATUS(shell(std::string(bin) + " save dump --data-dir " + dir.string(), dumped)), 0)
        << dumped;
    EXPECT_EQ(WEXITSTATUS(shell(std::string(bin) + " check-content", dumped)), 0) << dumped;
    ::kill(holder.pid, SIGKILL);
    ::waitpid(holder.pid, nullptr, 0);
    holder.pid = -1;
    // Once the other game has gone, the folder is free again.
    out.clear();
    EXPECT_EQ(WEXITSTATUS(shell(std::string(bin) + " --headless --frames 3 --data-dir " + dir.string(), out)),
              0)
        << out;
}

TEST_F(RunEnding, ASaveTheGameMayNotOpenIsNamedInOneLineAndLeftAsItIs) {
    const std::string run =
        unprivileged(std::string(bin) + " --headless --frames 3 --data-dir " + dir.string());
    if (run.empty()) GTEST_SKIP() << "running as root and no unprivileged user can be switched to";
    make_save(bin, dir);
    const fs::path save = dir / "savefolder/SaveData.dat";
    fs::permissions(save, fs::perms::none);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "savefolder", fs::perms::all);
    fs::remove(dir / "bowhold.lock");
    const auto before = contents(dir);
    std::string out;
    int status = shell(run, out);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_EQ(out, "bowhold: the save cannot be read (cannot open " + save.string() +
                       ": Permission denied); it is left as it is, and the game will not start over it\n");
    EXPECT_EQ(contents(dir), before) << "nothing moved aside, nothing written, no lock file made";
    EXPECT_EQ(fs::status(save).permissions(), fs::perms::none);
}

TEST_F(RunEnding, ATraceIntoAClosedPipeIsReportedOnceAndTheRunPlaysOnAndSaves) {
    const fs::path data = dir / "data";
    // The reader `true` is gone at once; the run's trace keeps writing into its pipe.
    const std::string cmd = "{ " + std::string(bin) + " --headless --autoplay --frames 1500 --data-dir " +
                            data.string() + " --trace /dev/stdout 2>" + (dir / "err").string() +
                            "; echo $? >" + (dir / "rc").string() + "; } | true";
    std::string out;
    shell(cmd, out);
    std::ifstream rc(dir / "rc");
    int code = -1;
    rc >> code;
    EXPECT_EQ(code, 3) << "not killed by the pipe, and the code says the trace is incomplete";
    std::ifstream err(dir / "err");
    const std::string said(std::istreambuf_iterator<char>(err), {});
    EXPECT_EQ(said,
              "bowhold: --trace: cannot write /dev/stdout: Broken pipe; the trace is incomplete, the run "
              "goes on\n");
    std::string dumped;
    ASSERT_EQ(WEXITSTATUS(shell(std::string(bin) + " save dump --data-dir " + data.string(), dumped)), 0);
    EXPECT_EQ(dumped.find("\"stageNum\": 0,\n  \"UserStageList\""), std::string::npos)
        << "the run played on and saved its stages: " << dumped.substr(0, 400);
}

TEST_F(RunEnding, ATraceCutByAFileSizeLimitIsReportedAndTheRunEndsWithThree) {
    std::string out;
    // Room for the save (a record of every stage: about 10 KiB) but not for the trace (about 80 KiB);
    // 40 blocks are 20 or 40 KiB, as the shell counts them.
    int status = shell("ulimit -f 40 && exec " + std::string(bin) +
                           " --headless --autoplay --frames 6000 --data-dir " + dir.string() + " --trace " +
                           (dir / "t.jsonl").string(),
                       out);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_NE(out.find("--trace: cannot write " + (dir / "t.jsonl").string() + ": File too large"),
              std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists(dir / "savefolder/SaveData.dat"));
}

TEST_F(RunEnding, ACoinOfABattleAlreadyPaidIsSavedTheMomentItIsCredited) {
    const fs::path trace = dir / "t.jsonl";
    std::string out;
    ASSERT_EQ(
        WEXITSTATUS(shell(std::string(bin) + " --headless --autoplay --frames 3000 --seed 7 --data-dir " +
                              (dir / "data").string() + " --trace " + trace.string(),
                          out)),
        0)
        << out;
    std::ifstream in(trace);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    int ticks = 0, late = 0;
    bool paid = false;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e["event"] == "state" && e["value"] == "INGAME") ticks = 0, paid = false;
        if (e["event"] == "exp_tick") ++ticks;
        if (e["event"] == "save" && ticks >= 30) paid = true;
        if (e["event"] != "coin" || !paid) continue;
        ++late;
        ASSERT_LT(i + 1, events.size());
        EXPECT_EQ(events[i + 1]["event"], "save") << "frame " << e["frame"];
        EXPECT_EQ(events[i + 1]["frame"], e["frame"]);
    }
    EXPECT_GE(late, 1) << "this seed credits a coin after a payout's save";
}

TEST_F(RunEnding, AWindowedRunWhoseLastSaveFailedExitsOne) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string out;
    // The limit only for the game, not for the display server.
    int status = shell("xvfb-run -a sh -c 'ulimit -f 0 && exec " + std::string(bin) +
                           " --frames 20 --data-dir " + dir.string() + "'",
                       out);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("progress could not be saved"), std::string::npos) << out;
}

TEST_F(RunEnding, AReadOnlyTraceFolderIsOneLineBeforeAnyRun) {
    const fs::path ro = dir / "traces";
    fs::create_directories(ro);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    const std::string run = unprivileged(std::string(bin) + " simulate --runs 3 --frames 5 --quiet --csv " +
                                         (dir / "s.csv").string() + " --trace-dir " + ro.string());
    if (run.empty()) GTEST_SKIP() << "running as root and no unprivileged user can be switched to";
    std::string out;
    EXPECT_EQ(WEXITSTATUS(shell(run, out)), 2) << out;
    EXPECT_EQ(out,
              "bowhold: simulate: --trace-dir: cannot write in " + ro.string() + ": Permission denied\n");
    EXPECT_FALSE(fs::exists(dir / "s.csv"));
}
