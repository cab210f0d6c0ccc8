#pragma once
// Small lookups the bow shop's two classes share (not part of either class's interface).
#include <cstdint>

#include "game/data/ERDTable_Manager.h"
#include "game/data/UserDataClass.h"

namespace shop_detail {

/// True when the bow is in the record's owned list.
bool owns(UserDataClass& record, int32_t bow);
/// The first gift row ("bowgive") of the defeat-event table for the bow, or null: such a bow is
/// earned by defeats and cannot be bought.
const stageDefeatEvent_Table::Param* gift_row(const ERDTable_Manager& tables, int32_t bow);

}  // namespace shop_detail
