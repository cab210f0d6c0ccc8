#pragma once
#include "platform/core/Math.h"

namespace bh {

/// The primary pointer as the UI sees it in one frame: its place in reference pixels (origin top
/// left, y down) and whether it went down, is held, or went up this frame.
struct PointerState {
    Vec2 position;
    bool down = false;
    bool held = false;
    bool up = false;
};

}  // namespace bh
