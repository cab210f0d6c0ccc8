#pragma once
#include "platform/core/World.h"

namespace bh {

/// Marks a world whose frames no one will see (the simulator's, which plays hours of battles and
/// draws none of them): work that exists only to be looked at may leave itself out there. Never
/// a rule, a hit or a press: whatever the game or the input reads must not depend on it.
struct Unseen {
    bool on = false;
};

inline bool unseen(World& world) {
    return world.local<Unseen>().on;
}

}  // namespace bh
