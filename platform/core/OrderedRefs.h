#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/core/AddressIndex.h"
#include "platform/core/ClosingUp.h"
#include "platform/core/Ref.h"

namespace bh {

/// References in the order they were added, any one of which can leave without a search or a
/// shift of the rest: its slot is blanked, walks step over it, and the slots close up once blanks
/// are a fair share of them (`tidy`). An entry whose target was destroyed stays listed, as a
/// reference that tests false, until it is erased.
template <class T>
class OrderedRefs {
    struct Slot {
        Ref<T> ref;
        const T* key = nullptr;  // what the entry was made from, even once it is gone; null = blank
        explicit operator bool() const { return key != nullptr; }
    };

  public:
    template <class S, class R>
    class Walk {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ref<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = R*;
        using reference = R&;

        Walk() = default;
        Walk(S* at, S* end) : at_(at), end_(end) { skip(); }
        R& operator*() const { return at_->ref; }
        R* operator->() const { return &at_->ref; }
        Walk& operator++() {
            ++at_;
            skip();
            return *this;
        }
        Walk operator++(int) {
            Walk was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Walk& o) const { return at_ == o.at_; }

      private:
        void skip() {
            while (at_ != end_ && !at_->key) ++at_;
        }
        S* at_ = nullptr;
        S* end_ = nullptr;
    };
    using iterator = Walk<Slot, Ref<T>>;
    using const_iterator = Walk<const Slot, const Ref<T>>;

    iterator begin() { return {slots_.data() + head_, slots_.data() + slots_.size()}; }
    iterator end() { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    const_iterator begin() const { return {slots_.data() + head_, slots_.data() + slots_.size()}; }
    const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

    size_t size() const { return slots_.size() - blanks_; }
    bool empty() const { return size() == 0; }
    /// The oldest entry, without a walk over the blanks before it; the list must not be empty.
    const Ref<T>& front() const { return *begin(); }

    /// Slots held, blanks included: what the list costs.
    size_t slots_held() const { return slots_.capacity(); }

    void push_back(T* target) {
        // A list that is never read (the canvases, whose order the UI keeps for itself) is never
        // tidied there; rather than grow by every arrival of a long game, a full one closes up
        // first when it is mostly blanks. Growing would have moved every entry all the same.
        if (slots_.size() == slots_.capacity()) tidy();
        at_.set(target, slots_.size());
        slots_.push_back({Ref<T>(target), target});
    }
    /// Takes out the entry of the live `target`, if it is listed; true if it was.
    bool erase(const T* target) {
        const size_t* at = at_.find(target);
        // The address may be a destroyed target's whose entry is still listed: that is not this one.
        if (!at || slots_[*at].ref.get() != target) return false;
        blank(*at);
        return true;
    }
    /// Takes out the entry `r` refers to; for a reference whose target is gone, the oldest entry
    /// whose target is gone (they all compare equal to none).
    bool erase(const Ref<T>& r) {
        if (r) return erase(r.get());
        for (size_t i = head_; i < slots_.size(); ++i)
            if (slots_[i].key && !slots_[i].ref) {
                blank(i);
                return true;
            }
        return false;
    }
    /// Closes up the blanks once they are many. Moves entries: call it where no walk is under way.
    void tidy() {
        close_up_when_many(slots_, blanks_, [this](Slot& s, size_t from, size_t to) {
            size_t* at = at_.find(s.key);
            if (at && *at == from) *at = to;
        });
        if (blanks_ == 0) head_ = 0;
    }

  private:
    void blank(size_t i) {
        Slot& s = slots_[i];
        // The address may be listed again, in a later slot, since its first target was destroyed.
        if (const size_t* at = at_.find(s.key); at && *at == i) at_.erase(s.key);
        s = Slot{};
        ++blanks_;
        // Emptying a list front to back (every battle's end does) must not walk the blanks again
        // for each entry: the first entry still listed is kept.
        while (head_ < slots_.size() && !slots_[head_].key) ++head_;
    }

    std::vector<Slot> slots_;
    AddressIndex<T> at_;  // where each listed address's newest entry is
    size_t blanks_ = 0;
    size_t head_ = 0;  // no entry before this slot is listed
};

}  // namespace bh
