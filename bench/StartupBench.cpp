// Start-up: the game command launched afresh, up to the end of its first frame, headless and
// (when a display is reachable) in a window, where the first frame is also the first present.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/SdlWindow.h"

extern char** environ;

namespace {

/// Runs the game for one frame with its save in a fresh folder; false if it did not end well.
bool run_one_frame(bool headless, double& seconds) {
    auto dir = std::filesystem::temp_directory_path() / ("bowhold-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> args{BOWHOLD_APP, "--frames", "1", "--data-dir", dir.string()};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    bool ok = posix_spawn(&pid, BOWHOLD_APP, nullptr, nullptr, argv.data(), environ) == 0 &&
              waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}

void startup(benchmark::State& state, bool headless) {
    if (!headless && !bh::display_available()) {
        state.SkipWithError("no display to open a window on");
        return;
    }
    for (auto _ : state) {
        double s = 0;
        if (!run_one_frame(headless, s)) {
            state.SkipWithError("the game did not run its first frame");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_StartupHeadlessToFirstFrame(benchmark::State& state) {
    startup(state, true);
}
void BM_StartupWindowToFirstPresent(benchmark::State& state) {
    startup(state, false);
}

}  // namespace

BENCHMARK(BM_StartupHeadlessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupWindowToFirstPresent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
