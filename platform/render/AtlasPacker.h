#pragma once
#include <optional>
#include <vector>

namespace bh {

/// Places pictures on square pages in shelves (rows of about one height), each with a free border
/// so that a picture drawn turned or scaled never picks up its neighbour's pixels. A page is opened
/// when no shelf and no page has room; pictures never move once placed.
class AtlasPacker {
  public:
    struct Place {
        int page = 0;
        int x = 0, y = 0;  // the picture's top left, inside its border
    };

    AtlasPacker(int page_size, int border);

    /// Where a `w` x `h` picture goes; empty if it is too large for a page with its border.
    std::optional<Place> place(int w, int h);
    int pages() const { return static_cast<int>(page_tops_.size()); }
    int page_size() const { return size_; }

  private:
    struct Shelf {
        int page, y, h, x;  // x: where the next cell starts
    };
    int size_;
    int border_;
    std::vector<Shelf> shelves_;
    std::vector<int> page_tops_;  // the first free row of each page
};

}  // namespace bh
