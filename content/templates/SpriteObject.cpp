/*
 * Turns a by-value description into a placed object with one sprite renderer.
 */
#include "content/templates/SpriteObject.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

bh::GameObject& sprite_object(bh::World& w, SpriteDef def) {
    auto& o = w.create_object(def.name, def.parent);
    o.transform().set_local_position(def.at);
    // Only the sprite is moved out, so def.layer is still valid here.
    o.add_component<bh::SpriteRenderer>(std::move(def.sprite)).sorting_layer = def.layer;
    return o;
}

}  // namespace content
