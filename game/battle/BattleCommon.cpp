#include "game/battle/BattleCommon.h"

#include <cstdio>

#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"

namespace battle_detail {

UserDataClass* record() {
    return Savedatamanager::instance ? Savedatamanager::instance->Userdata.get() : nullptr;
}

const stage_Table::Param* stage_row(int32_t stageNum) {
    auto* tables = ERDTable_Manager::instance.get();
    if (!tables || !tables->stageTable) return nullptr;
    for (const auto& row : tables->stageTable->param)
        if (row.stageNum == stageNum) return &row;
    return nullptr;
}

std::string float_text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string double_text(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

void show_bow_sprite(bh::Image* image, int32_t bowNum) {
    auto* tables = ERDTable_Manager::instance.get();
    if (!image || !tables || bowNum < 0 || static_cast<size_t>(bowNum) >= tables->bowSpriteArray.size()) return;
    const bh::Sprite authored = image->sprite ? *image->sprite : bh::Sprite{};
    image->sprite = bh::make_sprite(tables->bowSpriteArray[static_cast<size_t>(bowNum)], authored.pixels_per_unit, authored.pivot);
}

}  // namespace battle_detail
