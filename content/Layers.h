#pragma once

namespace bh {
class PhysicsWorld;
}

namespace content {

/// Physics layers of the main screen. Arrows live on 10; the rest keep their contacts to the few
/// pairs the battle needs, so hundreds of monsters, arrows and coins stay cheap.
namespace layer {
inline constexpr int Default = 0;
inline constexpr int Ground = 8;
inline constexpr int Monster = 9;     // the "Enemy" body triggers
inline constexpr int Arrow = 10;
inline constexpr int Coin = 11;
inline constexpr int MonsterFoot = 12;
inline constexpr int Player = 13;
inline constexpr int Column = 14;     // the platform the archer stands on
inline constexpr int Effect = 15;     // floating texts and other bodies that touch nothing
}  // namespace layer

/// Sets the collision matrix: arrows touch monsters and the ground only; monster feet stand on
/// the ground; coins bounce on the ground and bump into the archer; the archer stands on the
/// column; effects touch nothing.
void apply_collision_matrix(bh::PhysicsWorld& physics);

}  // namespace content
