/*
 * Picks the sky sprite and ground tint for the recorded stage, writing them only when the index of
 * the look changes.
 */
#include "content/views/Scenery.h"

#include "game/battle/GameManager.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "game/data/stage_Table.h"

namespace content {

size_t Scenery::look_for(int32_t stageNum, size_t count) {
    if (count == 0) return 0;
    // With 3 looks, stage 25 gives 2, and stage 34 gives 3 % 3 = 0, the first look again.
    return static_cast<size_t>(stageNum < 0 ? 0 : stageNum / kStagesPerLook) % count;
}

void Scenery::update() {
    const UserDataClass* rec = game_common::record();
    if (!rec || looks.empty()) return;
    const GameManager* gm = GameManager::instance.get();
    // While shown_ is -1 the state does not matter, so the first look goes up at once.
    if (shown_ >= 0 && gm && gm->Scenestate != SCENE_STATE::TAPTOSTART) return;
    // The row after the last stage keeps the last stage's look: the road ends where it was.
    int32_t stage = rec->Get_stageNum();
    // If stage 30 is the last row, 29 / 10 keeps look 2 where 30 would move on to 3.
    if (const stage_Table::Param* row = game_common::stage_row(stage); row && row->isLast && stage > 0)
        --stage;
    const size_t at = look_for(stage, looks.size());
    if (static_cast<int>(at) == shown_) return;
    shown_ = static_cast<int>(at);
    const SceneryLook& look = looks[at];
    if (sky) sky->sprite = look.sky;
    for (const bh::Ref<bh::SpriteRenderer>& tile : ground)
        if (tile) tile->color = look.ground;
}

}  // namespace content
