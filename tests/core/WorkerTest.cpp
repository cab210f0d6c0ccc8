#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Worker.h"
#include "support/CommandLine.h"

namespace fs = std::filesystem;

// The browser's workers have no thread: the frame runs their due jobs, and a headless settle runs
// them all, so what the game sees must not change.
TEST(FrameWorker, RunsDueJobsInOrderOnlyWhenTheFrameAsks) {
    std::vector<std::string> ran;
    {
        bh::Worker w(bh::Worker::Mode::Frame);
        w.post(60, [&] { ran.push_back("late"); });
        w.post(0, [&] { ran.push_back("first"); });
        w.post(0, [&] {
            ran.push_back("second");
            w.post(0, [&] { ran.push_back("posted by a job"); });
        });
        EXPECT_TRUE(ran.empty());
        bh::Worker::run_due_here();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(w.waiting(), 2u);
        EXPECT_TRUE(w.wait_idle(std::chrono::milliseconds(1)));
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by a job", "late"}));

        w.post(0, [&] { ran.push_back("after shutdown"); });
        w.shutdown();
        bh::Worker::run_due_here();
    }
    bh::Worker::run_due_here();  // the worker is gone from the frame's list
    EXPECT_EQ(ran.size(), 4u);
}

TEST(FrameWorker, AHeadlessGameTracesTheSameWithoutWorkerThreads) {
    // A folder of this run's own: other runs of the suite may share the machine.
    const fs::path dir =
        fs::temp_directory_path() / ("bowhold_frame_worker_test." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto run = [&](bh::Worker::Mode mode, const std::string& name) {
        bh::Worker::ModeOverride here(mode);
        fs::remove_all(dir / "data");
        const fs::path trace = dir / name;
        EXPECT_EQ(
            testing_support::run_app({"--headless", "--autoplay", "--frames", "3000", "--seed", "11",
                                      "--data-dir", (dir / "data").string(), "--trace", trace.string()}),
            0);
        return testing_support::slurp(trace);
    };
    const std::string threads = run(bh::Worker::Mode::Thread, "threads.jsonl");
    const std::string frames = run(bh::Worker::Mode::Frame, "frames.jsonl");
    EXPECT_NE(threads.find("\"event\":\"save\""), std::string::npos);
    EXPECT_EQ(threads, frames);
    fs::remove_all(dir);
}
