#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace bh {

/// Work posted from other threads (ad and store callbacks), run on the main thread at one fixed
/// point of each frame. Game state is touched on the main thread only.
class MainThreadQueue {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    /// Runs everything posted before this call; work posted while it runs waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& work : batch) work();
    }
    size_t pending() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace bh
