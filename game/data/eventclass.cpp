#include "game/data/eventclass.h"

#include <array>

void eventclass::remove(const Callback& c) {
    for (auto it = evevent.rbegin(); it != evevent.rend(); ++it) {
        if (it->same_as(c)) {
            // A reverse iterator's base() is one element further on, hence the next().
            evevent.erase(std::next(it).base());
            return;
        }
    }
}

void eventclass::go_event() const {
    // What to call, gathered before any of it runs; a handful fit without a heap block.
    constexpr size_t kInline = 8;
    const size_t n = evevent.size();
    if (n <= kInline) {
        std::array<Callback, kInline> calls;
        for (size_t i = 0; i < n; ++i) calls[i] = evevent[i];
        for (size_t i = 0; i < n; ++i) calls[i].call();
        return;
    }
    const std::vector<Callback> calls = evevent;
    for (const Callback& c : calls) c.call();
}
