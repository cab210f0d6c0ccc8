#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

/// A change-notification holder: a list of callbacks without arguments, raised in subscription
/// order.
///
/// A callback is a bound object and method. Its identity is that pair (the object's address and
/// the member-function pointer), so a subscriber removes exactly what it added by naming the same
/// object and method again, and subscribing the same pair twice gives two entries, of which a
/// removal takes the most recently added one.
///
/// A subscriber that is a scene component is held by reference: once it has been destroyed its
/// entry is skipped, not called, even if it never unsubscribed.
class eventclass {
  public:
    /// Room for a member-function pointer of any class (two words on the platforms we build for).
    static constexpr size_t kMethodSize = 2 * sizeof(void*);

    /// A bound object and method, held by value: subscribing, unsubscribing and raising touch no
    /// heap (monsters subscribe and leave by the hundred in a battle).
    struct Callback {
        const void* target = nullptr;
        std::array<unsigned char, kMethodSize> method{};  // the member-function pointer's bytes
        void (*call_as)(const Callback&) = nullptr;       // calls it on target; one per class
        // The target's liveness when it is a scene object or component, and the life it was in.
        std::shared_ptr<bh::Liveness> life;
        uint32_t life_at = 0;

        bool same_as(const Callback& o) const {
            return target == o.target && call_as == o.call_as && method == o.method;
        }
        /// Calls the method, unless the target was a scene object or component since gone.
        void call() const {
            if (life && (!life->alive || life->life != life_at)) return;
            call_as(*this);
        }
    };

    template <class T>
    static Callback bind(T* object, void (T::*method)()) {
        using M = void (T::*)();
        static_assert(sizeof(M) <= kMethodSize, "a member-function pointer does not fit");
        Callback c;
        c.target = object;
        std::memcpy(c.method.data(), &method, sizeof(M));
        c.call_as = [](const Callback& self) {
            M m;
            std::memcpy(&m, self.method.data(), sizeof(M));
            (static_cast<T*>(const_cast<void*>(self.target))->*m)();
        };
        if constexpr (requires { object->liveness(); }) {
            c.life = object->liveness();
            c.life_at = c.life->life;
        }
        return c;
    }

    /// Appends the callback at the end.
    void add(Callback c) { evevent.push_back(std::move(c)); }
    template <class T>
    void add(T* object, void (T::*method)()) {
        add(bind(object, method));
    }

    /// Removes the most recently added entry with the same object and method; nothing if none.
    void remove(const Callback& c);
    template <class T>
    void remove(T* object, void (T::*method)()) {
        remove(bind(object, method));
    }

    /// Calls every callback once, in subscription order. What to call is gathered first, so a
    /// callback that subscribes or unsubscribes while it runs changes the next raise, not this one.
    void go_event() const;

    /// The subscribed callbacks, in subscription order.
    std::vector<Callback> evevent;
};
