#pragma once
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace bh {

/// The enabled components of one kind in one world, in the order they came on, so a backend can
/// find them without searching every object each frame and two worlds never see each other's.
/// Components add themselves when enabled and leave when disabled; a destroyed one drops out.
/// Leaving costs no search: the entry is blanked and the list closes up when next read.
template <class T>
class EnabledRegistry {
  public:
    static void add(T& c) {
        auto& r = c.world().template local<EnabledRegistry>();
        r.at_[&c] = r.list_.size();
        r.list_.emplace_back(&c);
        r.keys_.push_back(&c);
    }
    static void remove(T& c) {
        auto* r = c.world().template service<EnabledRegistry>();
        if (!r) return;
        auto it = r->at_.find(&c);
        if (it == r->at_.end()) return;
        r->list_[it->second] = nullptr;
        r->at_.erase(it);
    }
    /// The live entries of `world`, oldest first.
    static const std::vector<Ref<T>>& of(const World& world) {
        static const std::vector<Ref<T>> none;
        auto* r = world.service<EnabledRegistry>();
        if (!r) return none;
        r->close_up();
        return r->list_;
    }

  private:
    void close_up() {
        if (std::none_of(list_.begin(), list_.end(), [](const Ref<T>& e) { return !e; })) return;
        size_t w = 0;
        for (size_t i = 0; i < list_.size(); ++i) {
            auto at = at_.find(keys_[i]);
            const bool own_entry = at != at_.end() && at->second == i;  // the address may be in use again
            if (!list_[i]) {
                if (own_entry) at_.erase(at);
                continue;
            }
            if (own_entry) at->second = w;
            list_[w] = std::move(list_[i]);
            keys_[w] = keys_[i];
            ++w;
        }
        list_.resize(w);
        keys_.resize(w);
    }

    std::vector<Ref<T>> list_;
    std::vector<const T*> keys_;               // what each entry was made from, even once it is gone
    std::unordered_map<const T*, size_t> at_;  // where each enabled component's entry is
};

}  // namespace bh
