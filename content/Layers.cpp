/*
 * Decides which physics layers may touch: it first clears the pairs of the listed layers, then
 * allows seven.
 */
#include "content/Layers.h"

#include "platform/physics/PhysicsWorld.h"

namespace content {

void apply_collision_matrix(bh::PhysicsWorld& physics) {
    // Clearing must come first, since run later it would switch the pairs below off again. Effect
    // gets no pair back.
    for (int a : {layer::Ground, layer::Monster, layer::Arrow, layer::Coin, layer::MonsterFoot, layer::Player,
                  layer::Column, layer::Effect, layer::Backstop})
        for (int b = 0; b < bh::PhysicsWorld::kLayerCount; ++b) physics.set_layer_collision(a, b, false);
    physics.set_layer_collision(layer::Arrow, layer::Monster, true);
    physics.set_layer_collision(layer::Arrow, layer::Ground, true);
    physics.set_layer_collision(layer::MonsterFoot, layer::Ground, true);
    physics.set_layer_collision(layer::MonsterFoot, layer::Backstop, true);
    physics.set_layer_collision(layer::Coin, layer::Ground, true);
    physics.set_layer_collision(layer::Coin, layer::Player, true);
    physics.set_layer_collision(layer::Player, layer::Column, true);
}

}  // namespace content
