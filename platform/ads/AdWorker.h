#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bh {

/// The ad network's own thread: runs jobs when they fall due, in due order (posting order for
/// equal times). Owned by `AdNetwork` and joined when it shuts down; jobs still waiting then are
/// dropped, never run against a network that is gone.
class AdWorker {
public:
    using Clock = std::chrono::steady_clock;

    AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;
    ~AdWorker() { shutdown(); }

    /// Runs `job` on the worker after `delay_seconds` (0 or less: as soon as it can). Ignored
    /// after shutdown.
    void post(float delay_seconds, std::function<void()> job);
    /// Waits until no job is waiting or running; false if that did not happen within `timeout`.
    bool wait_idle(std::chrono::milliseconds timeout);
    /// Stops the thread and drops waiting jobs; a job already running finishes first. Idempotent.
    /// @warning Never from a job: the worker cannot join itself.
    void shutdown();
    std::thread::id thread_id() const { return thread_.get_id(); }
    size_t waiting() const;

private:
    struct Job {
        Clock::time_point due;
        uint64_t seq;
        std::function<void()> run;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;  // a min-heap on (due, seq)
    uint64_t next_seq_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace bh
