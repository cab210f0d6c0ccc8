#pragma once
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
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Holds the seven design tables (read-only, shared by every scene that builds a holder) and the
/// per-bow pictures and sounds, and answers the table lookups. One live holder at a time: a second
/// one created while the first lives destroys its own object.
class ERDTable_Manager : public bh::Component {
  public:
    std::shared_ptr<const Per_CharacterTable> per_charactertable;
    std::shared_ptr<const Per_AbilityLv> per_abilitylv_Table;
    std::shared_ptr<const Per_BowTable> per_bowtable;
    /// Sprite and sound ids by bow number (or arrowNum for the hit sounds); filled by the scene.
    std::vector<std::string> bowSpriteArray;
    std::vector<std::string> arrowSpriteArray;
    std::vector<std::string> arrow_whenfire_soundarray;
    std::vector<std::string> arrow_damaged_soundarray;
    std::shared_ptr<const Perstage_monsterhpTable> perstage_monsterhptable;
    std::shared_ptr<const stage_Table> stageTable;
    std::shared_ptr<const stageDefeatEvent_Table> stagedefeatevent_table;
    std::shared_ptr<const monstertransTable> monstertranstable;

    /// The live holder; tests false once its object has been destroyed.
    static bh::Ref<ERDTable_Manager> instance;
    static ERDTable_Manager* live_instance() { return instance.get(); }

    void awake() override;

    /// The row at position level - 1 (its level column is not consulted); null outside the table.
    const Per_AbilityLv::Param* getAbilitylvRowdata(int32_t level) const;
    /// The first row of that bow number, or null.
    const Per_BowTable::Param* getper_bowtable(int32_t bowNum) const;
    /// True if some row carries exactly this letter (case-sensitive).
    bool ismonsterExist(const std::string& letter) const;
    /// One of the rows carrying this letter, drawn uniformly from the world's gameplay chance on
    /// every call; null when no row carries it.
    const monstertransTable::Param* getmonsterNum(const std::string& letter) const;
};
