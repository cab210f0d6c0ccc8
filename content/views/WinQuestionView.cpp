/*
 * The strength line is filled once, when the question is enabled, from the player's level and the
 * stage table. From then on each frame compares the battle state with the one remembered at that
 * moment, and the object switches itself off when they differ or the GameManager is gone.
 */
#include "content/views/WinQuestionView.h"

#include <climits>
#include <string>

#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "game/data/stage_Table.h"
#include "platform/core/GameObject.h"
#include "platform/text/Translate.h"

namespace content {

int32_t WinQuestionView::level_after_win() {
    const GameManager* gm = GameManager::instance.get();
    const Savedatamanager* save = Savedatamanager::instance.get();
    if (!gm || !save || !save->Userdata) return 0;
    // A win from any state but victory advances the stage first; the level is that stage's start.
    int64_t stage = save->Userdata->Get_stageNum();
    // With stage 12 saved and a battle running, row 13 is read; after the victory the record
    // already says 13.
    if (gm->Scenestate != SCENE_STATE::GAMEVICTORY) ++stage;
    // The sum is held in 64 bits, so one past INT32_MAX is refused here instead of overflowing.
    if (stage > INT32_MAX) return 0;
    const stage_Table::Param* row = game_common::stage_row(static_cast<int32_t>(stage));
    return row ? row->startSTRlv : 0;
}

void WinQuestionView::on_enable() {
    // Remembered before the early return below, so update() has the right state to compare even
    // when no text can be made.
    if (const GameManager* gm = GameManager::instance.get()) asked_in_ = gm->Scenestate;
    const Savedatamanager* save = Savedatamanager::instance.get();
    if (!strength || !save || !save->Userdata) return;
    const int32_t after = level_after_win();
    strength->text =
        after > 0 ? bh::format_text(bh::tr("STR Lv {0} → {1}"),
                                    {std::to_string(save->Userdata->Get_STRlV()), std::to_string(after)})
                  : "";
}

void WinQuestionView::update() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || gm->Scenestate != asked_in_) game_object().set_active(false);
}

}  // namespace content
