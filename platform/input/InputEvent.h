#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace bh {

/// One input event, applied at the start of a frame. Positions are reference-screen pixels
/// (1280x720, origin top left, y down); key names are lower-case SDL names ("a", "left", "space").
/// `Touch` is a finger beside the primary pointer (the flight's arrows take several at once): it
/// is at `position` while `key_down`, and lifted when not; `finger` tells the fingers apart.
struct InputEvent {
    enum class Kind { Down, Move, Up, Key, Touch };
    uint64_t frame = 0;
    Kind kind = Kind::Move;
    Vec2 position{};
    std::string key;
    bool key_down = false;
    int finger = 0;
    bool operator==(const InputEvent&) const = default;
};

}  // namespace bh
