#pragma once
#include <cstddef>
#include <utility>

namespace bh {

/// Lists whose order is seen (update order, creation order, drawing order) lose an entry by
/// blanking its slot. Closing up moves every entry behind a gap, so it waits until the blanks are
/// a fair share of the list: each departure then pays for a few moves at most, and a walk over
/// the list skips a quarter of blanks at worst.
inline bool worth_closing_up(size_t blanks, size_t size) {
    return blanks >= 16 && blanks * 4 >= size;
}

/// Drops the blank entries of `list` (those that test false), keeping the order of the rest;
/// `moved(entry, from, to)` hears where each entry that stays stood and now stands.
template <class List, class Moved>
void close_up(List& list, Moved&& moved) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        if (w != r) list[w] = std::move(list[r]);
        moved(list[w], r, w);
        ++w;
    }
    list.resize(w);
}

/// close_up, once the list's `blanks` are a fair share of it; the count starts again at none.
template <class List, class Moved>
void close_up_when_many(List& list, size_t& blanks, Moved&& moved) {
    if (!worth_closing_up(blanks, list.size())) return;
    close_up(list, moved);
    blanks = 0;
}

}  // namespace bh
