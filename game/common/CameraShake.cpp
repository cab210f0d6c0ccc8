#include "game/common/CameraShake.h"

#include "game/common/CameraManager.h"

void CameraShake() {
    if (CameraManager* cam = CameraManager::instance.get(); cam && cam->animator)
        cam->animator->set_trigger(kCameraShakeTrigger);
}
