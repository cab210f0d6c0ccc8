/*
 * Registers the first table holder as the live one and looks rows up in the shared tables. A
 * lookup answers null, or false, when its table is absent or nothing matches. Returned pointers
 * point into the tables, so they hold only while those live.
 */
#include "game/data/ERDTable_Manager.h"

#include "game/common/Instance.h"
#include "platform/core/World.h"

bh::Ref<ERDTable_Manager> ERDTable_Manager::instance;

void ERDTable_Manager::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::keep_first);
}

const Per_AbilityLv::Param* ERDTable_Manager::getAbilitylvRowdata(int32_t level) const {
    // Level 1 reads position 0. Zero and negative levels must stop here, before the cast to an
    // unsigned position.
    if (!per_abilitylv_Table || level < 1) return nullptr;
    const auto& rows = per_abilitylv_Table->param;
    const auto pos = static_cast<size_t>(level) - 1;
    return pos < rows.size() ? &rows[pos] : nullptr;
}

const Per_BowTable::Param* ERDTable_Manager::getper_bowtable(int32_t bowNum) const {
    if (!per_bowtable) return nullptr;
    for (const auto& row : per_bowtable->param)
        if (row.bowNum == bowNum) return &row;
    return nullptr;
}

bool ERDTable_Manager::ismonsterExist(const std::string& letter) const {
    if (!monstertranstable) return false;
    for (const auto& row : monstertranstable->param)
        if (row.monsterSpelling == letter) return true;
    return false;
}

const monstertransTable::Param* ERDTable_Manager::getmonsterNum(const std::string& letter) const {
    if (!monstertranstable) return nullptr;
    std::vector<const monstertransTable::Param*> matches;
    for (const auto& row : monstertranstable->param)
        if (row.monsterSpelling == letter) matches.push_back(&row);
    // Leaving before the draw means an unknown letter takes nothing from the gameplay random
    // stream, while a letter with a single row still takes one draw.
    if (matches.empty()) return nullptr;
    const int pick = world().random().range_int(0, static_cast<int>(matches.size()));
    if (pick < 0 || pick >= static_cast<int>(matches.size())) return nullptr;
    return matches[static_cast<size_t>(pick)];
}
