#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game_common {

/// How a manager treats the static `instance` field it stores itself in at creation.
enum class InstanceRule {
    /// The first one stays and its object survives scene loads; a later one destroys its own
    /// object and takes no part (the save manager, the audio manager, UIs).
    keep_first_surviving,
    /// The first one stays for as long as its scene lives; a later one destroys its own object
    /// (the table holder, the ad and store controllers).
    keep_first,
    /// The newest one simply replaces the field (the screen controllers).
    overwrite,
};

/// Removes a duplicate's whole scene object, other components included.
void destroy_duplicate(bh::Component& self);
/// Moves the object's tree to the persistent scene.
void survive_loads(bh::Component& self);

/// Applies the rule for `self` (stored in `T::instance`) at its creation. True when `self` is now
/// the live instance; false for a duplicate, whose object is already on its way out and which must
/// take no further part.
template <class T>
bool claim_instance(T& self, InstanceRule rule) {
    bh::Ref<T>& instance = T::instance;
    if (rule != InstanceRule::overwrite && instance && instance.get() != &self) {
        destroy_duplicate(self);
        return false;
    }
    instance = &self;
    if (rule == InstanceRule::keep_first_surviving) survive_loads(self);
    return true;
}

/// Makes `self` the live instance without its creation callback and without moving its object: for
/// a manager built on an inactive object so that it never starts its own work (a record holder
/// that must not touch the save file, in tests and tools).
template <class T>
void adopt_instance(T& self) {
    T::instance = &self;
}

}  // namespace game_common
