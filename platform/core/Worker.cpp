/*
 * Hands jobs from callers to one background thread through a heap guarded by a single mutex.
 * post() pushes a job and wakes the thread; run() sleeps until the front job is due, then takes it
 * off and runs it with the mutex released, so a job may itself post. shutdown() empties the heap
 * and joins the thread.
 */
#include "platform/core/Worker.h"

#include <algorithm>

namespace bh {

namespace {
// Heap order: the earliest due job, then the first posted, on top.
struct Later {
    template <class J>
    bool operator()(const J& a, const J& b) const {
        // The standard heap functions keep the largest on top, so a later job must compare as
        // smaller.
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

// thread_ is declared last, so the mutex, heap and flags exist before run() starts.
Worker::Worker() : thread_([this] { run(); }) {}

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
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void Worker::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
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
        auto due = jobs_.front().due;
        if (Clock::now() < due) {
            // A post() ends this sleep early and the front is read again, so a new job that is due
            // sooner goes first.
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
