#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bh {

/// Where each of many addresses stands in a list, found without a search: open addressing with
/// linear probing, and a removal that moves the next entries back rather than leaving marks. It
/// takes heap room only to grow, so a list whose entries come and go all through a battle
/// allocates nothing once it has held the most it will.
template <class T>
class AddressIndex {
  public:
    /// The place recorded for `key`, or null.
    size_t* find(const T* key) {
        const size_t i = index_of(key);
        return i == kNone ? nullptr : &cells_[i].place;
    }
    /// Records `place` for `key`, over what it had.
    void set(const T* key, size_t place) {
        if ((count_ + 1) * 4 > cells_.size() * 3) grow();
        size_t i = home(key);
        while (cells_[i].key && cells_[i].key != key) i = next(i);
        if (!cells_[i].key) ++count_;
        cells_[i] = {key, place};
    }
    void erase(const T* key) {
        size_t gap = index_of(key);
        if (gap == kNone) return;
        // Entries after the gap that would not be found past it move back into it.
        for (size_t j = next(gap); cells_[j].key; j = next(j)) {
            const size_t h = home(cells_[j].key);
            const bool stays = gap < j ? (gap < h && h <= j) : (gap < h || h <= j);
            if (!stays) {
                cells_[gap] = cells_[j];
                gap = j;
            }
        }
        cells_[gap] = {};
        --count_;
    }

  private:
    struct Cell {
        const T* key = nullptr;
        size_t place = 0;
    };
    static constexpr size_t kNone = ~size_t{0};
    size_t index_of(const T* key) const {
        if (cells_.empty()) return kNone;
        for (size_t i = home(key);; i = next(i)) {
            if (!cells_[i].key) return kNone;
            if (cells_[i].key == key) return i;
        }
    }
    size_t home(const T* key) const {
        // Fibonacci hashing of the address; its low bits are alignment and say little.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull) &
               (cells_.size() - 1);
    }
    size_t next(size_t i) const { return (i + 1) & (cells_.size() - 1); }
    void grow() {
        std::vector<Cell> old = std::move(cells_);
        cells_.assign(old.empty() ? 16 : old.size() * 2, Cell{});
        count_ = 0;
        for (const Cell& c : old)
            if (c.key) set(c.key, c.place);
    }

    std::vector<Cell> cells_;  // a power of two of them, or none
    size_t count_ = 0;
};

}  // namespace bh
