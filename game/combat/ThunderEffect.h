#pragma once
#include "game/combat/BlastEffect.h"

/// The thunder arrow's strike: spawns GameManager's ThunderObj (the lightning) and hits the
/// monsters in its area once per entry. Put it on a child of the arrow with its own trigger collider.
class ThunderEffect : public BlastEffect {
  public:
    ThunderEffect() : BlastEffect(battlefield::Blast::thunder, "thunder") {}
};
