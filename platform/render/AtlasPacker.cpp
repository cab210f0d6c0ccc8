/*
 * Packs bordered cells into square pages by shelves: place reuses a row of fitting height or opens
 * one on the first page with room, then moves that row's x past the cell. Space is never given
 * back.
 */
#include "platform/render/AtlasPacker.h"

namespace bh {

AtlasPacker::AtlasPacker(int page_size, int border) : size_(page_size), border_(border) {}

std::optional<AtlasPacker::Place> AtlasPacker::place(int w, int h) {
    const int cw = w + 2 * border_, ch = h + 2 * border_;
    if (w <= 0 || h <= 0 || cw > size_ || ch > size_) return std::nullopt;
    // The lowest shelf that takes the cell without wasting more than a quarter of its height.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        // A cell 40 high accepts shelves from 40 to 50 high.
        if (s.h < ch || s.h > ch + ch / 4 || s.x + cw > size_) continue;
        if (!best || s.h < best->h) best = &s;
    }
    if (!best) {
        int page = 0;
        while (page < pages() && page_tops_[page] + ch > size_) ++page;
        if (page == pages()) page_tops_.push_back(0);
        shelves_.push_back({page, page_tops_[page], ch, 0});
        page_tops_[page] += ch;
        // Taken after push_back, which may move the shelves.
        best = &shelves_.back();
    }
    Place p{best->page, best->x + border_, best->y + border_};
    best->x += cw;
    return p;
}

}  // namespace bh
