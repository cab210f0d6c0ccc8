#pragma once
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace testing_support {

/// A camera, a screen canvas and an element stretched over the whole screen, for tests that need
/// to know what a press reaches once the overlays have had their say.
inline bh::GameObject& whole_screen_element(bh::World& w) {
    w.create_object("Camera").add_component<bh::Camera>();
    auto& canvas = w.create_object("Canvas");
    canvas.add_component<bh::Canvas>();
    auto& o = w.create_object("Whole", &canvas.transform());
    auto& rt = o.add_component<bh::RectTransform>();
    rt.set_anchor_min({0, 0});
    rt.set_anchor_max({1, 1});
    rt.set_size_delta({0, 0});
    return o;
}

}  // namespace testing_support
