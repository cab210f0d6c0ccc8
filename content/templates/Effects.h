#pragma once
#include "platform/core/Template.h"

namespace content {

/// The bomb arrow's explosion (GameManager's BombObj): a burst that grows, fades and removes itself.
bh::Template bomb_blast_template();
/// The thunder arrow's lightning (GameManager's ThunderObj): a bolt from the sky down to the strike
/// point at its origin, with a flash there; fades and removes itself.
bh::Template thunder_strike_template();
/// Where a monster dies (GameManager's DeadEffectObj): a puff of dust with the death sound; fades
/// and removes itself.
bh::Template dead_puff_template();

}  // namespace content
