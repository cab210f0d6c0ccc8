#include "content/views/StageLabel.h"

#include <cstdint>
#include <string>

#include "game/data/Savedatamanager.h"

namespace content {

void StageLabel::update() {
    if (!text || !Savedatamanager::instance || !Savedatamanager::instance->Userdata) return;
    const int32_t stage = Savedatamanager::instance->Userdata->Get_stageNum();
    text->text = "STAGE " + std::to_string(stage + 1);
    if (cleared) cleared->text = std::to_string(stage) + (stage == 1 ? " stage cleared" : " stages cleared");
}

}  // namespace content
