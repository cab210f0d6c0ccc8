#pragma once
#include <memory>
#include <utility>

#include "platform/core/World.h"

namespace content {

/// Builders publish the handles of what they made on the world, one set per handle type, so the
/// app and the tests reach a screen's parts by field instead of walking names and child indices.
/// A later build of the same screen replaces them; once a screen is left, its handles test false.
template <class H>
void publish(bh::World& world, H handles) {
    world.set_service(std::make_shared<H>(std::move(handles)));
}

/// The handles last published of this type, or null if no build has published any.
template <class H>
const H* published(const bh::World& world) {
    return world.service<H>();
}

}  // namespace content
