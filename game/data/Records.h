#pragma once
#include <cstdint>

class UserDataClass;
class ERDTable_Manager;
class stage_Table;

/// The player record and the design tables for code that needs no more than these: screens and
/// views read them here, while the classes the tables are made for (and their tests) still reach
/// ERDTable_Manager::instance directly, as its own name allows. Defined beside the managers that
/// own them, in this folder; the header itself includes neither, so it costs its users nothing.
namespace game_common {

/// The player record, or null while no save manager lives.
UserDataClass* record();
/// Writes the record to the save file now, if a save manager lives: when progress is made (a
/// payout ends) and when a screen is left, so a crash loses little.
void save_record();
/// The table holder, or null while none lives.
ERDTable_Manager* tables();
/// The stage table, or null without a table holder or without the table.
const stage_Table* stage_table();

/// The first row of a per-stage table with that stage number, or null (also for no table).
template <class Table>
const typename Table::Param* stage_row(const Table* table, int32_t stageNum) {
    if (!table) return nullptr;
    for (const auto& row : table->param)
        if (row.stageNum == stageNum) return &row;
    return nullptr;
}

/// The stage table's row of that stage, or null (also without the table). A template only so that
/// this header needs no table type; it is always the stage table.
template <class Table = stage_Table>
const typename Table::Param* stage_row(int32_t stageNum) {
    return stage_row(static_cast<const Table*>(stage_table()), stageNum);
}

}  // namespace game_common
