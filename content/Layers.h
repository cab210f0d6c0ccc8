#pragma once
#include "game/common/Names.h"

namespace bh {
class PhysicsWorld;
}

namespace content {

/// Physics layers of the main screen. Arrows live on 10; the rest keep their contacts to the few
/// pairs the battle needs, so hundreds of monsters, arrows and coins stay cheap.
namespace layer = game_common::layer;

/// Sets the collision matrix: arrows touch monsters and the ground only; monster feet stand on
/// the ground and stop at the backstop; coins bounce on the ground and bump into the archer; the archer
/// stands on the column; effects touch nothing.
void apply_collision_matrix(bh::PhysicsWorld& physics);

}  // namespace content
