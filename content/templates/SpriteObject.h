#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace bh {
class Transform;
class World;
}  // namespace bh

namespace content {

/// An object that shows one sprite, at `at` in its parent (or in the world).
struct SpriteDef {
    std::string name{};
    bh::SpriteRef sprite{};
    bh::Vec3 at{};
    int layer = 0;
    bh::Transform* parent = nullptr;
};

bh::GameObject& sprite_object(bh::World& w, SpriteDef def);

}  // namespace content
