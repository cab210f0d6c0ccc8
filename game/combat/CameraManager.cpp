/*
 * Publishes the most recently awakened component through the shared `instance`.
 */
#include "game/combat/CameraManager.h"

void CameraManager::awake() { instance = this; }
