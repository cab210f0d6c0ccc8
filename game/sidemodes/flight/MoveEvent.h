#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// A multicast callback with the mover's position (x, y). Each entry is bound to the component
/// that subscribed it, and an entry whose component is gone is skipped, so a subscriber destroyed
/// before the mover never gets a call.
class MoveEvent {
  public:
    using Callback = std::function<void(float, float)>;

    /// Appends a callback after any already there.
    void add(bh::Component& owner, Callback callback) { entries_.push_back({&owner, std::move(callback)}); }
    /// Removes every callback that `owner` subscribed.
    void remove(const bh::Component& owner);
    bool has_subscribers() const;
    int subscriber_count(const bh::Component& owner) const;
    /// Calls the live callbacks in subscription order; a callback that subscribes or unsubscribes
    /// while it runs changes the next raise, not this one.
    void raise(float x, float y) const;

  private:
    struct Entry {
        bh::Ref<bh::Component> owner;
        Callback call;
    };
    std::vector<Entry> entries_;
};
