#include "content/views/StageLabel.h"

#include <string>

#include "game/data/Savedatamanager.h"

namespace content {

void StageLabel::update() {
    if (!text || !Savedatamanager::instance || !Savedatamanager::instance->Userdata) return;
    text->text = "STAGE " + std::to_string(Savedatamanager::instance->Userdata->Get_stageNum() + 1);
}

}  // namespace content
