#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace bh {

/// The enabled components of one kind in one world, in the order they came on, so a backend can
/// find them without searching every object each frame and two worlds never see each other's.
/// Components add themselves when enabled and leave when disabled; a destroyed one drops out.
template <class T>
class EnabledRegistry {
public:
    static void add(T& c) { c.world().template local<EnabledRegistry>().list_.emplace_back(&c); }
    static void remove(T& c) {
        if (auto* r = c.world().template service<EnabledRegistry>())
            std::erase_if(r->list_, [&c](const Ref<T>& e) { return !e || e.get() == &c; });
    }
    /// The live entries of `world`, oldest first.
    static const std::vector<Ref<T>>& of(const World& world) {
        static const std::vector<Ref<T>> none;
        auto* r = world.service<EnabledRegistry>();
        if (!r) return none;
        std::erase_if(r->list_, [](const Ref<T>& e) { return !e; });
        return r->list_;
    }

private:
    std::vector<Ref<T>> list_;
};

}  // namespace bh
