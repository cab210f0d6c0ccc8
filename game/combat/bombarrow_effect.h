#pragma once
#include "game/combat/BlastEffect.h"

/// The bomb arrow's blast: spawns GameManager's BombObj (the explosion) and hits the monsters in
/// its area once per entry. Put it on a child of the arrow with its own trigger collider.
class bombarrow_effect : public BlastEffect {
  public:
    bombarrow_effect() : BlastEffect(battlefield::Blast::bomb, "bomb") {}
};
