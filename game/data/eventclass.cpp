#include "game/data/eventclass.h"

#include <array>

void eventclass::remove(const Callback& c) {
    for (auto it = evevent.rbegin(); it != evevent.rend(); ++it) {
        if (it->same_as(c)) {
            evevent.erase(std::next(it).base());
            return;
        }
    }
}

void eventclass::go_event() const {
    using Call = std::shared_ptr<const std::function<void()>>;
    // What to call, gathered before any of it runs; a handful fit without a heap block.
    constexpr size_t kInline = 8;
    const size_t n = evevent.size();
    if (n <= kInline) {
        std::array<Call, kInline> calls;
        for (size_t i = 0; i < n; ++i) calls[i] = evevent[i].call;
        for (size_t i = 0; i < n; ++i) (*calls[i])();
        return;
    }
    std::vector<Call> calls;
    calls.reserve(n);
    for (const Callback& c : evevent) calls.push_back(c.call);
    for (const Call& call : calls) (*call)();
}
