/*
 * set_wingplayer must come before awake, which subscribes only if a plane is set; each reported
 * position then moves the camera.
 */
#include "game/sidemodes/flight/CameraScript.h"

#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/core/Transform.h"

void CameraScript::awake() {
    if (!wingplayer) return;
    wingplayer->PlayerMove_Event.add(*this, [this](float x, float y) { PlayerMovedUpdate(x, y); });
}

void CameraScript::PlayerMovedUpdate(float x, float y) {
    const float z = transform().position().z;
    transform().set_position({x, y, z});
}
