/*
 * Runs posted jobs in due order, either on a thread of the worker's own or on the thread that made
 * it, once a frame. Both ways take jobs from the same heap under the mutex and release it while a
 * job runs, so a job may post to its own worker. Frame-mode workers are found through a
 * thread-local list, which they join when made and leave at shutdown.
 */
#include "platform/core/Worker.h"

#include <algorithm>

namespace bh {

namespace {
// Heap order: the earliest due job, then the first posted, on top.
struct Later {
    template <class J>
    bool operator()(const J& a, const J& b) const {
        // Reversed on purpose, since the standard heap puts its largest element on top: of two
        // jobs due together with seq 3 and 4, the one with 4 compares lower and 3 runs first.
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
// The frame-mode workers made on this thread, which its world runs once a frame.
thread_local std::vector<Worker*> frame_workers;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
thread_local Worker::Mode mode_here = Worker::Mode::Frame;
#else
thread_local Worker::Mode mode_here = Worker::Mode::Thread;
#endif
}  // namespace

Worker::Mode Worker::default_mode() {
    return mode_here;
}

Worker::ModeOverride::ModeOverride(Mode mode) : previous(mode_here) {
    mode_here = mode;
}

Worker::ModeOverride::~ModeOverride() {
    mode_here = previous;
}

void Worker::run_due_here() {
    // Read once for the whole pass, so a job that keeps posting another with a delay cannot hold
    // up the frame.
    const auto now = Clock::now();
    // A job may make or end a worker; walk a copy and skip the ones gone meanwhile.
    const std::vector<Worker*> workers = frame_workers;
    for (Worker* w : workers)
        if (std::find(frame_workers.begin(), frame_workers.end(), w) != frame_workers.end()) w->run_due(&now);
}

Worker::Worker(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread)
        thread_ = std::thread([this] { run(); });
    else
        frame_workers.push_back(this);
}

bool Worker::run_one_due(const Clock::time_point* until) {
    Job job;
    {
        std::lock_guard lock(mutex_);
        // A null limit takes the top job however far off its due time is.
        if (stopping_ || jobs_.empty() || (until && jobs_.front().due > *until)) return false;
        std::pop_heap(jobs_.begin(), jobs_.end(), Later{});
        job = std::move(jobs_.back());
        jobs_.pop_back();
        busy_ = true;
    }
    job.run();
    std::lock_guard lock(mutex_);
    busy_ = false;
    return true;
}

void Worker::run_due(const Clock::time_point* until) {
    while (run_one_due(until)) {
    }
}

void Worker::post(float delay_seconds, std::function<void()> job) {
    auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(delay_seconds > 0 ? delay_seconds : 0));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back({Clock::now() + delay, next_seq_++, std::move(job)});
        std::push_heap(jobs_.begin(), jobs_.end(), Later{});
    }
    wake_.notify_one();
}

bool Worker::wait_idle(std::chrono::milliseconds timeout) {
    if (mode_ == Mode::Frame) {
        // Due times and the timeout are ignored here; jobs posted by these jobs run as well.
        run_due(nullptr);
        return true;
    }
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void Worker::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // A repeated call ends here: the thread is already joined, or in frame mode there never
        // was one.
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    // Joined with the mutex released, because the loop must take it again to see the stop flag.
    if (thread_.joinable()) thread_.join();
    if (mode_ == Mode::Frame) std::erase(frame_workers, this);
    idle_.notify_all();
}

size_t Worker::waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) break;
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        // Copied, since a post during the wait below may move the heap's storage.
        auto due = jobs_.front().due;
        if (Clock::now() < due) {
            // A post also ends this wait, so a new job that is due earlier gets its turn first.
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), Later{});
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        busy_ = true;
        lock.unlock();
        job.run();
        lock.lock();
        busy_ = false;
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace bh
