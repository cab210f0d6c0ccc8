#pragma once
#include <cstdint>
#include <memory>

namespace bh {

/// Shared between an engine object and every reference to it. `alive` is cleared when the object
/// is destroyed; `life` counts the times a pooled object went back to its pool, so references
/// taken in an earlier life test false as a destroyed object's do.
struct Liveness {
    bool alive = true;
    uint32_t life = 0;
};

namespace detail {
/// Set while a pool puts a departed object back as its template built it: references copied then
/// are to the object's own parts, and take the life those parts are in now.
inline thread_local int refs_rebinding = 0;
struct RebindRefs {
    RebindRefs() { ++refs_rebinding; }
    ~RebindRefs() { --refs_rebinding; }
    RebindRefs(const RebindRefs&) = delete;
    RebindRefs& operator=(const RebindRefs&) = delete;
};
}  // namespace detail

/// A non-owning reference to a scene object or component. It tests false once its target has been
/// destroyed or gone back to its pool (a destroyed object counts as none), so holders never touch
/// freed memory nor a pooled object's next life.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: lets `ref = nullptr` read naturally
    Ref(T* target) {        // NOLINT: references are made from live objects all the time
        if (target) {
            ptr_ = target;
            life_ = target->liveness();
            gen_ = life_->life;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_), gen_(rebound(o)) {}
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        gen_ = rebound(o);
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const { return (life_ && life_->alive && life_->life == gen_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    static uint32_t rebound(const Ref& o) {
        return detail::refs_rebinding && o.life_ ? o.life_->life : o.gen_;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
    uint32_t gen_ = 0;
};

}  // namespace bh
