/*
 * Linear lookups over the record's owned bows and the defeat-event table; the first match decides.
 */
#include "game/screens/ShopCommon.h"

#include <algorithm>

namespace shop_detail {

bool owns(UserDataClass& record, int32_t bow) {
    const auto& bows = record.currentBowList();
    return std::find(bows.begin(), bows.end(), bow) != bows.end();
}

const stageDefeatEvent_Table::Param* gift_row(const ERDTable_Manager& tables, int32_t bow) {
    // Without the table no bow counts as a gift, so callers treat an unowned one as buyable.
    if (!tables.stagedefeatevent_table) return nullptr;
    for (const auto& row : tables.stagedefeatevent_table->param)
        if (row.eventtype == Allenumclass::defeateventType::bowgive && row.eventNum == bow) return &row;
    return nullptr;
}

}  // namespace shop_detail
