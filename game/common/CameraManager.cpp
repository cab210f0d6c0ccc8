#include "game/common/CameraManager.h"

#include "game/common/Instance.h"

void CameraManager::awake() { game_common::claim_instance(*this, game_common::InstanceRule::overwrite); }
