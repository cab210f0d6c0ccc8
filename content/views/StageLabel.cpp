#include "content/views/StageLabel.h"

#include <cstdint>
#include <string>

#include "game/data/Savedatamanager.h"

namespace content {

void StageLabel::update() {
    if (!text || !Savedatamanager::instance || !Savedatamanager::instance->Userdata) return;
    const int32_t stage = Savedatamanager::instance->Userdata->Get_stageNum();
    if (stage == shown_stage_ && text.get() == shown_text_ && cleared.get() == shown_cleared_) return;
    shown_stage_ = stage;
    shown_text_ = text.get();
    shown_cleared_ = cleared.get();
    text->text = "STAGE " + std::to_string(static_cast<int64_t>(stage) + 1);
    if (cleared) cleared->text = std::to_string(stage) + (stage == 1 ? " stage cleared" : " stages cleared");
}

}  // namespace content
