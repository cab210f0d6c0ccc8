#pragma once
#include <any>
#include <functional>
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
    struct Callback {
        const void* target = nullptr;
        std::any method;  // the member-function pointer, kept for comparison
        bool (*same_method)(const std::any&, const std::any&) = nullptr;
        /// Shared, so that raising copies a pointer per callback and not the callback itself.
        std::shared_ptr<const std::function<void()>> call;

        bool same_as(const Callback& o) const {
            return target == o.target && same_method == o.same_method && same_method(method, o.method);
        }
    };

    template <class T>
    static Callback bind(T* object, void (T::*method)()) {
        using M = void (T::*)();
        Callback c;
        c.target = object;
        c.method = method;
        c.same_method = [](const std::any& a, const std::any& b) {
            const M* x = std::any_cast<M>(&a);
            const M* y = std::any_cast<M>(&b);
            return x && y && *x == *y;
        };
        if constexpr (requires { object->liveness(); }) {
            c.call = std::make_shared<const std::function<void()>>([ref = bh::Ref<T>(object), method] {
                if (T* live = ref.get()) (live->*method)();
            });
        } else {
            c.call = std::make_shared<const std::function<void()>>([object, method] { (object->*method)(); });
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
