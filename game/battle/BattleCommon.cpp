#include "game/battle/BattleCommon.h"

#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"

namespace battle_detail {

UserDataClass* record() {
    return Savedatamanager::instance ? Savedatamanager::instance->Userdata.get() : nullptr;
}

void show_bow_sprite(bh::Image* image, int32_t bowNum) {
    auto* tables = ERDTable_Manager::instance.get();
    if (!image || !tables || bowNum < 0 || static_cast<size_t>(bowNum) >= tables->bowSpriteArray.size()) return;
    const bh::Sprite authored = image->sprite ? *image->sprite : bh::Sprite{};
    image->sprite = bh::make_sprite(tables->bowSpriteArray[static_cast<size_t>(bowNum)], authored.pixels_per_unit, authored.pivot);
}

}  // namespace battle_detail
