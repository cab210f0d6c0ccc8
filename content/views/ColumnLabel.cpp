/*
 * Gathers level and HP into a snapshot on each update and rewrites the text only when it differs
 * from the last one. The HP comes from the live column in battle, otherwise from the record's
 * level.
 */
#include "content/views/ColumnLabel.h"

#include <algorithm>
#include <string>

#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "platform/text/Translate.h"

namespace content {

void ColumnLabel::update() {
    UserDataClass* rec = game_common::record();
    if (!text || !rec) return;
    Shown now{text.get(), rec->Get_CastlelV()};
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->Scenestate == SCENE_STATE::INGAME && gm->columnScript) {
        now.hp = std::max(0, gm->columnScript->CurrentHp);
        now.total = gm->columnScript->TotalHp;
        now.fighting = true;
    } else {
        // `total` stays 0 and `fighting` false here, so one number shows: "HP 500", not "HP
        // 320/500".
        now.hp = GameManager::column_hp_at(now.level);
    }
    if (now == shown_) return;
    shown_ = now;
    std::string hp = std::to_string(now.hp);
    if (now.fighting) hp += "/" + std::to_string(now.total);
    text->text = bh::format_text(bh::tr("Column Lv.{0}  HP {1}"), {std::to_string(now.level), hp});
}

}  // namespace content
