/*
 * Swaps an image's bow picture by building a new sprite from the bow's table entry and the old
 * sprite's measures.
 */
#include "game/battle/BattleCommon.h"

#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"

namespace battle_detail {

void show_bow_sprite(bh::Image* image, int32_t bowNum) {
    auto* tables = game_common::tables();
    if (!image || !tables || bowNum < 0 || static_cast<size_t>(bowNum) >= tables->bowSpriteArray.size())
        return;
    // Copied before the assignment below replaces it; an image without a sprite takes the default
    // Sprite's scale and pivot.
    const bh::Sprite authored = image->sprite ? *image->sprite : bh::Sprite{};
    image->sprite = bh::make_sprite(tables->bowSpriteArray[static_cast<size_t>(bowNum)],
                                    authored.pixels_per_unit, authored.pivot);
}

}  // namespace battle_detail
