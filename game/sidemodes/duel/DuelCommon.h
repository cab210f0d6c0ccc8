#pragma once
#include <string>

#include "platform/core/Template.h"

namespace bh {
class Collider;
class Component;
}  // namespace bh

/// Small helpers the duel's classes share.
namespace duel_detail {

/// What a hit zone does with whatever touches it. A player's arrow (tag "arrow") not yet taken by
/// another zone is removed, the hit is traced as `duel_hit` {zone}, `effect` (if any) is placed
/// where the arrow was and `sound` plays; the result says whether it was such an arrow. An arrow
/// touching the head and the body in the same step so counts for the first zone only. An enemy
/// thrown by a head shot takes no arrow at all.
bool take_arrow(bh::Component& zone, bh::Collider& other, const char* zone_name, const bh::Template& effect,
                const std::string& sound);

}  // namespace duel_detail
