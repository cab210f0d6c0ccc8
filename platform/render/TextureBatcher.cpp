/*
 * Chains draws into runs of one texture: each draw searches the latest runs backwards and joins
 * one or opens a new run, and the runs are then written out oldest first. A run is a linked list
 * of draw indices threaded through `next_`.
 */
#include "platform/render/TextureBatcher.h"

#include <algorithm>

namespace bh {

namespace {

constexpr uint32_t kEnd = UINT32_MAX;

template <class A, class B>
bool touch(const A& a, const B& b) {
    // Strict comparisons, so boxes that only share an edge do not touch.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

const std::vector<uint32_t>& TextureBatcher::order(const std::vector<BatchItem>& items) {
    runs_.clear();
    next_.assign(items.size(), kEnd);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const BatchItem& d = items[i];
        Run* join = nullptr;
        const int stop = std::max(0, static_cast<int>(runs_.size()) - kLookBack);
        for (int r = static_cast<int>(runs_.size()) - 1; r >= stop; --r) {
            if (runs_[r].texture == d.texture) {
                join = &runs_[r];
                break;
            }
            if (touch(runs_[r], d)) break;  // it must stay above this run
        }
        if (!join) {
            runs_.push_back({d.texture, d.x0, d.y0, d.x1, d.y1, i, i});
            continue;
        }
        next_[join->last] = i;
        join->last = i;
        // The box grows with the run because later draws are tested against the run, not its
        // single draws.
        join->x0 = std::min(join->x0, d.x0);
        join->y0 = std::min(join->y0, d.y0);
        join->x1 = std::max(join->x1, d.x1);
        join->y1 = std::max(join->y1, d.y1);
    }
    order_.clear();
    for (const Run& r : runs_)
        for (uint32_t i = r.first; i != kEnd; i = next_[i]) order_.push_back(i);
    return order_;
}

}  // namespace bh
