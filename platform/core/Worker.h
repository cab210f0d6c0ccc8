#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bh {

/// A service's own thread (the ad network's, the store's): runs jobs when they fall due, in due
/// order (posting order for equal times). Owned by its service and joined when that shuts down;
/// jobs still waiting then are dropped, never run against a service that is gone.
///
/// Where there are no threads (the browser), a worker made in `Mode::Frame` keeps its jobs instead,
/// and the world runs those that are due once a frame (`run_due_here`), just before it drains its
/// main-thread queue, on the frame clock of the thread that made the worker. `wait_idle` then runs
/// every waiting job at once, as a thread would have done by the time the wait returns, so a
/// headless run settles on the same frames either way.
class Worker {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Thread, Frame };

    /// `Mode::Frame` in a build without threads, else `Mode::Thread`; a `ModeOverride` on this
    /// thread changes it for the workers made while it lives.
    static Mode default_mode();
    struct ModeOverride {
        explicit ModeOverride(Mode mode);
        ~ModeOverride();
        ModeOverride(const ModeOverride&) = delete;
        ModeOverride& operator=(const ModeOverride&) = delete;
        Mode previous;
    };
    /// Runs the due jobs of this thread's frame-mode workers. Nothing to do where workers have threads.
    static void run_due_here();

    explicit Worker(Mode mode = default_mode());
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { shutdown(); }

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
    // Frame mode: pops and runs jobs due by `until` (all of them when empty); false if none was.
    bool run_one_due(const Clock::time_point* until);
    void run_due(const Clock::time_point* until);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;  // a min-heap on (due, seq)
    uint64_t next_seq_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    Mode mode_;
    std::thread thread_;
};

}  // namespace bh
