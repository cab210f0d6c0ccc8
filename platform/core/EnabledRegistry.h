#pragma once
#include "platform/core/OrderedRefs.h"
#include "platform/core/World.h"

namespace bh {

/// The enabled components of one kind in one world, in the order they came on, so a backend can
/// find them without searching every object each frame and two worlds never see each other's.
/// Components add themselves when enabled and leave when disabled; a destroyed one drops out.
/// Leaving costs no search and moves nothing; the list closes up at a read, once gaps are many,
/// and on an arrival that would make it grow.
template <class T>
class EnabledRegistry {
  public:
    static void add(T& c) { c.world().template local<EnabledRegistry>().list_.push_back(&c); }
    static void remove(T& c) {
        if (auto* r = c.world().template service<EnabledRegistry>()) r->list_.erase(&c);
    }
    /// The live entries of `world`, oldest first.
    static const OrderedRefs<T>& of(const World& world) {
        static const OrderedRefs<T> none;
        auto* r = world.service<EnabledRegistry>();
        if (!r) return none;
        r->list_.tidy();
        return r->list_;
    }

  private:
    OrderedRefs<T> list_;
};

}  // namespace bh
