/*
 * Keeps callbacks in subscription order, each tied to an owner whose reference is tested before
 * use.
 */
#include "game/sidemodes/flight/MoveEvent.h"

#include <algorithm>

void MoveEvent::remove(const bh::Component& owner) {
    // Also sweeps out entries whose owner is gone.
    std::erase_if(entries_, [&](const Entry& e) { return !e.owner || e.owner.get() == &owner; });
}

bool MoveEvent::has_subscribers() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.owner); });
}

int MoveEvent::subscriber_count(const bh::Component& owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.owner.get() == &owner; }));
}

void MoveEvent::raise(float x, float y) const {
    // Iterating a copy keeps the loop valid when a callback adds an entry and entries_
    // reallocates.
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy)
        if (e.owner) e.call(x, y);
}
