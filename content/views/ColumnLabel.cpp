#include "content/views/ColumnLabel.h"

#include <algorithm>
#include <string>

#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "game/common/Records.h"
#include "game/data/UserDataClass.h"

namespace content {

void ColumnLabel::update() {
    UserDataClass* rec = game_common::record();
    if (!text || !rec) return;
    const int32_t level = rec->Get_CastlelV();
    std::string hp = std::to_string(GameManager::column_hp_at(level));
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->Scenestate == SCENE_STATE::INGAME && gm->columnScript)
        hp = std::to_string(std::max(0, gm->columnScript->CurrentHp)) + "/" +
             std::to_string(gm->columnScript->TotalHp);
    text->text = "Column Lv." + std::to_string(level) + "  HP " + hp;
}

}  // namespace content
