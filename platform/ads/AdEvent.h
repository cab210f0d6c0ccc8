#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bh {

/// A multicast ad event: handlers get the ad that raised it and an argument object.
///
/// Ad events are raised from the ad network's worker thread as well as the main thread, so the
/// list is guarded and each handler is called under its own lock. That lock is what makes
/// `unsubscribe` safe: once it returns, the handler is not running on any thread and will not be
/// called again, so its owner may be destroyed right after.
/// @warning A handler that runs on the worker thread must not touch game state; it hands its work
/// to the main thread (`World::main_thread`) and returns.
template <class Sender, class Args>
class AdEvent {
  public:
    using Handler = std::function<void(Sender& sender, const Args& args)>;
    /// Names one subscription; 0 is never handed out.
    using Token = uint64_t;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;
    ~AdEvent() {
        std::vector<std::shared_ptr<Slot>> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(slots_);
        }
        for (auto& s : all) retire(*s);
    }

    Token subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        slot->token = next_token_++;
        slots_.push_back(slot);
        return slot->token;
    }

    /// False when the token is unknown (already removed, or never ours). May be called from inside
    /// a handler, including the handler being removed.
    bool unsubscribe(Token token) {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard lock(mutex_);
            for (auto it = slots_.begin(); it != slots_.end(); ++it) {
                if ((*it)->token != token) continue;
                slot = *it;
                slots_.erase(it);
                break;
            }
        }
        if (!slot) return false;
        retire(*slot);
        return true;
    }

    size_t subscriber_count() const {
        std::lock_guard lock(mutex_);
        return slots_.size();
    }

    /// Calls every handler subscribed when the call began, in subscription order. Works on a copy
    /// of the list and never touches this event after taking it, so a handler may subscribe,
    /// unsubscribe or even destroy the ad that owns this event.
    void raise(Sender& sender, const Args& args) {
        std::vector<std::shared_ptr<Slot>> batch;
        {
            std::lock_guard lock(mutex_);
            batch = slots_;
        }
        for (auto& slot : batch) {
            std::lock_guard call(slot->call_mutex);
            if (slot->alive) slot->handler(sender, args);
        }
    }

  private:
    struct Slot {
        Token token = 0;
        Handler handler;
        // Recursive so that a handler may remove itself while it runs.
        std::recursive_mutex call_mutex;
        bool alive = true;
    };
    static void retire(Slot& slot) {
        std::lock_guard call(slot.call_mutex);  // waits for a call in progress on another thread
        slot.alive = false;
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
    Token next_token_ = 1;
};

}  // namespace bh
