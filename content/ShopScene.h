#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace bh {
class Button;
}

namespace content {

/// What the bow shop's build publishes (see content/Handles.h): the buttons a player presses.
struct ShopSceneHandles {
    std::vector<bh::Ref<bh::Button>> bows{};  // by bow number
    bh::Ref<bh::Button> back{}, buy_yes{}, buy_no{};
};

}  // namespace content
