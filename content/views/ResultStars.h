#pragma once
#include <array>
#include <cstdint>

#include "game/battle/victoryscript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace content {

/// Stars of a result: none for a defeat; for a victory three with the column untouched, two with
/// at least half its HP left, one otherwise.
int result_stars(bool victory, int32_t column_hp, int32_t column_total);

/// The result panel's three stars over the ribbon, filled as many as the column's HP left earns;
/// a defeat's ribbon has none.
class ResultStars : public bh::Component {
  public:
    bh::Ref<victoryscript> panel;
    std::array<bh::Ref<bh::Image>, 3> stars;
    bh::SpriteRef full, empty;
    void update() override;
};

}  // namespace content
