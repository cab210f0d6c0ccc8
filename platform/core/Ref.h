#pragma once
#include <memory>

namespace bh {

/// Shared between an engine object and every reference to it; cleared when the object is destroyed.
struct Liveness {
    bool alive = true;
};

/// A non-owning reference to a scene object or component. It tests false once its target has been
/// destroyed (a destroyed object counts as none), so holders never touch freed memory.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: lets `ref = nullptr` read naturally
    Ref(T* target) {        // NOLINT: references are made from live objects all the time
        if (target) {
            ptr_ = target;
            life_ = target->liveness();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->liveness() : nullptr) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace bh
