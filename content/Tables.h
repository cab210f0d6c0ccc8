#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Per_AbilityLv.h"
#include "game/data/Per_BowTable.h"
#include "game/data/Per_CharacterTable.h"
#include "game/data/Perstage_monsterhpTable.h"
#include "game/data/monstertransTable.h"
#include "game/data/stageDefeatEvent_Table.h"
#include "game/data/stage_Table.h"

class ERDTable_Manager;

namespace content {

/// One fault in the authored tables, where a designer can find it.
struct TableProblem {
    std::string file;
    int line = 1;
    int column = 1;
    std::string message;
    /// "file:line:column: message"
    std::string text() const;
};

/// The seven design tables as read from their CSV files. Shared read-only by every scene's holder.
struct DesignTables {
    std::shared_ptr<Per_CharacterTable> per_charactertable = std::make_shared<Per_CharacterTable>();
    std::shared_ptr<Per_AbilityLv> per_abilitylv_Table = std::make_shared<Per_AbilityLv>();
    std::shared_ptr<Per_BowTable> per_bowtable = std::make_shared<Per_BowTable>();
    std::shared_ptr<Perstage_monsterhpTable> perstage_monsterhptable =
        std::make_shared<Perstage_monsterhpTable>();
    std::shared_ptr<stage_Table> stageTable = std::make_shared<stage_Table>();
    std::shared_ptr<stageDefeatEvent_Table> stagedefeatevent_table =
        std::make_shared<stageDefeatEvent_Table>();
    std::shared_ptr<monstertransTable> monstertranstable = std::make_shared<monstertransTable>();
};

struct TablesLoad {
    DesignTables tables;
    /// Empty when the tables are fit to play; the game refuses to start otherwise.
    std::vector<TableProblem> problems;
};

/// The folder of the shipped tables.
std::filesystem::path default_tables_dir();

/// Reads and checks the seven CSV files of a folder (each named after its table, e.g.
/// stage_Table.csv): syntax, columns, types, keys, and what play expects of the rows.
TablesLoad load_tables(const std::filesystem::path& dir);

/// What start-up calls: the problems of the shipped tables (empty when they are fit to play).
std::vector<TableProblem> check_tables_at_startup(DesignTables& out);

/// Points a scene's table holder at the loaded tables.
void assign_tables(ERDTable_Manager& holder, const DesignTables& tables);

/// The STR level that winning every stage once, in order, reaches through the result panel's payout
/// (30 equal ticks, at most one level per tick). Balance checks and the loader share it.
int32_t str_level_after_all_wins(const DesignTables& tables);

}  // namespace content
