/*
 * Checks the two parts that save texture switches: the packer, which places pictures on shared
 * pages, and the batcher, which reorders draws so that equal textures follow each other. Neither
 * may alter the picture: cells keep clear borders, and a draw does not move below something it
 * covers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/AtlasPacker.h"
#include "platform/render/TextureBatcher.h"

namespace {

struct Cell {
    int page, x, y, w, h;
};

// True when the cells are on different pages or a gap of at least two borders separates them on
// one axis. With border 1, a cell at x = 1 and 54 wide ends its border at 56, so its right
// neighbour may start at 57.
bool apart(const Cell& a, const Cell& b, int border) {
    return a.page != b.page || a.x + a.w + border <= b.x - border || b.x + b.w + border <= a.x - border ||
           a.y + a.h + border <= b.y - border || b.y + b.h + border <= a.y - border;
}

TEST(AtlasPacker, CellsKeepTheirBordersClearAndStayOnTheirPages) {
    bh::AtlasPacker packer(256, 1);
    std::vector<Cell> cells;
    // Rasters as the renderer makes them: one longest side per size step, in several shapes.
    for (int round = 0; round < 12; ++round)
        for (auto [w, h] : {std::pair{54, 54}, {54, 14}, {36, 24}, {81, 81}, {16, 9}, {122, 30}}) {
            auto at = packer.place(w, h);
            ASSERT_TRUE(at);
            cells.push_back({at->page, at->x, at->y, w, h});
        }
    for (const Cell& c : cells) {
        EXPECT_GE(c.x, 1);
        EXPECT_GE(c.y, 1);
        EXPECT_LE(c.x + c.w + 1, 256);
        EXPECT_LE(c.y + c.h + 1, 256);
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_TRUE(apart(cells[i], cells[j], 1)) << i << " " << j;
    // The 72 pictures cover 178,812 pixels and a page has 65,536, so three pages is the least
    // possible; the upper limit allows for space lost between them.
    EXPECT_GT(packer.pages(), 1) << "the pictures outgrow one page";
    EXPECT_LT(packer.pages(), 6) << "shelves waste too much";
}

TEST(AtlasPacker, RefusesWhatCannotFitAPage) {
    bh::AtlasPacker packer(64, 1);
    // The border counts on both sides: 63 + 2 is over 64, while 62 + 2 fits exactly.
    EXPECT_FALSE(packer.place(63, 10));
    EXPECT_FALSE(packer.place(10, 0));
    EXPECT_TRUE(packer.place(62, 62));
    // The refused pictures opened no page. The accepted one fills page 0, so the next goes to page
    // 1.
    EXPECT_EQ(packer.pages(), 1);
    EXPECT_EQ(packer.place(8, 8)->page, 1);
}

// Each case: the draws in the order the frame asks for them, as texture and box; the order in
// which they must be issued.
TEST(TextureBatcher, GroupsTexturesOnlyWhereTheLookStays) {
    // Just the addresses matter; they serve as three distinct textures.
    const int A = 0, B = 0, C = 0;
    const void* a = &A;
    const void* b = &B;
    const void* c = &C;
    struct Case {
        const char* what;
        std::vector<bh::BatchItem> items;
        std::vector<uint32_t> order;
    };
    // A draw may join an earlier run of its texture if it overlaps nothing drawn in between. Boxes
    // are left, top, right, bottom.
    const Case cases[] = {
        {"apart: the second a joins the first",
         {{a, 0, 0, 10, 10}, {b, 20, 0, 30, 10}, {a, 40, 0, 50, 10}},
         {0, 2, 1}},
        {"the second a lies on b: it stays above it",
         {{a, 0, 0, 10, 10}, {b, 20, 0, 30, 10}, {a, 25, 5, 35, 15}},
         {0, 1, 2}},
        {"edges that only meet do not touch",
         {{a, 0, 0, 10, 10}, {b, 10, 0, 20, 10}, {a, 20, 0, 30, 10}},
         {0, 2, 1}},
        {"what lies on a later run stays above it",
         {{a, 0, 0, 10, 10}, {b, 50, 0, 60, 10}, {b, 0, 50, 10, 60}, {a, 55, 5, 65, 15}},
         {0, 1, 2, 3}},
        {"interleaved, all apart: two runs",
         {{a, 0, 0, 1, 1},
          {b, 2, 0, 3, 1},
          {a, 4, 0, 5, 1},
          {b, 6, 0, 7, 1},
          {c, 8, 0, 9, 1},
          {a, 10, 0, 11, 1}},
         {0, 2, 5, 1, 3, 4}},
        {"flat draws group like textures",
         {{nullptr, 0, 0, 1, 1}, {a, 5, 5, 6, 6}, {nullptr, 2, 0, 3, 1}},
         {0, 2, 1}},
        {"nothing to draw", {}, {}},
    };
    // Shared by all cases, so leftovers from one call would spoil the next.
    bh::TextureBatcher batcher;
    for (const Case& k : cases) EXPECT_EQ(batcher.order(k.items), k.order) << k.what;
}

TEST(TextureBatcher, LooksOnlyAFewRunsBack) {
    // a, then ten runs of other textures, then a again: too far back to join, so it opens a run.
    static int slots[12];
    std::vector<bh::BatchItem> items;
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i * 10);
        // The boxes are 5 wide and 10 apart, so no overlap prevents the join; distance alone does.
        items.push_back({i == 0 || i == 11 ? &slots[0] : &slots[i], x, 0, x + 5, 5});
    }
    bh::TextureBatcher batcher;
    const auto& order = batcher.order(items);
    ASSERT_EQ(order.size(), 12u);
    // Had the last draw joined the first, it would come second and the order would end in 10.
    EXPECT_EQ(order.back(), 11u);
}

}  // namespace
