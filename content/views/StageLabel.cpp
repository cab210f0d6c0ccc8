/*
 * Writes the stage heading and the count of cleared stages from the saved record, which it reads
 * every frame.
 */
#include "content/views/StageLabel.h"

#include <cstdint>
#include <string>

#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "game/data/stage_Table.h"
#include "platform/text/Translate.h"

namespace content {

void StageLabel::update() {
    if (!text || !Savedatamanager::instance || !Savedatamanager::instance->Userdata) return;
    const int32_t stage = Savedatamanager::instance->Userdata->Get_stageNum();
    // The text pointers are compared too, so a text object swapped in while the stage stays the
    // same still gets its words.
    if (stage == shown_stage_ && text.get() == shown_text_ && cleared.get() == shown_cleared_) return;
    shown_stage_ = stage;
    shown_text_ = text.get();
    shown_cleared_ = cleared.get();
    const stage_Table::Param* row = game_common::stage_row(stage);
    // Stages count from 0, so the number itself is how many lie behind: stage 4 reads as STAGE 5
    // with 4 stages cleared.
    const std::string done = std::to_string(stage);
    // The row after the last playable stage is the end of the road, not a stage to number.
    text->text = row && row->isLast ? bh::tr("ALL CLEAR!")
                                    : bh::format_text(bh::tr("STAGE {0}"),
                                                      {std::to_string(static_cast<int64_t>(stage) + 1)});
    if (cleared)
        cleared->text =
            bh::format_text(stage == 1 ? bh::tr("{0} stage cleared") : bh::tr("{0} stages cleared"), {done});
}

}  // namespace content
