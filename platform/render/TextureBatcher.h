#pragma once
#include <cstdint>
#include <vector>

namespace bh {

/// A draw as the batcher sees it: what it samples and the box it may touch (drawable pixels).
struct BatchItem {
    const void* texture = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Reorders a frame's draws so that draws of one texture follow each other, without changing what
/// the frame looks like: a draw moves back to join an earlier one of its texture only past draws it
/// does not touch. It looks a few runs back, which finds the runs that matter at a small cost.
class TextureBatcher {
  public:
    /// The draws' indices in the order to issue them; valid until the next call.
    const std::vector<uint32_t>& order(const std::vector<BatchItem>& items);

  private:
    struct Run {
        const void* texture;
        float x0, y0, x1, y1;  // the union of its draws' boxes
        uint32_t first, last;
    };
    static constexpr int kLookBack = 8;
    std::vector<Run> runs_;
    std::vector<uint32_t> next_;
    std::vector<uint32_t> order_;
};

}  // namespace bh
