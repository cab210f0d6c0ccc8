// The record and table access that game/common declares, defined here beside their owners.
#include "game/data/Records.h"

#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"

namespace game_common {

UserDataClass* record() {
    Savedatamanager* s = Savedatamanager::instance.get();
    return s ? s->Userdata.get() : nullptr;
}

void save_record() {
    if (Savedatamanager* s = Savedatamanager::instance.get()) s->save();
}

ERDTable_Manager* tables() {
    return ERDTable_Manager::instance.get();
}

const stage_Table* stage_table() {
    ERDTable_Manager* t = tables();
    return t ? t->stageTable.get() : nullptr;
}

}  // namespace game_common
