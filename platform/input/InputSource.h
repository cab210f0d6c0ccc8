#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"

namespace bh {

/// Where a frame's input comes from: the window system or a script.
class InputSource {
  public:
    virtual ~InputSource() = default;
    /// Appends the events that belong to `frame`, in the order they happened.
    virtual void poll(uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace bh
