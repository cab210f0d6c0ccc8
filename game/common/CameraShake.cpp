/*
 * Forwards both kinds of shake to the live CameraManager, looked up anew on each call, so no
 * caller holds one.
 */
#include "game/common/CameraShake.h"

#include "game/common/CameraManager.h"

void CameraShake() {
    if (CameraManager* cam = CameraManager::instance.get(); cam && cam->animator)
        cam->animator->set_trigger(kCameraShakeTrigger);
}

void CameraShakeDrawn(float seconds, float strength) {
    if (CameraManager* cam = CameraManager::instance.get()) cam->ShakeView(seconds, strength);
}
