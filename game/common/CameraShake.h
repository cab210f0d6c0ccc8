#pragma once

/// The trigger on the camera's animator that plays its shake.
inline constexpr const char* kCameraShakeTrigger = "Rock";

/// Shakes the view: the trigger "Rock" on the animator of the live CameraManager. A screen without
/// a camera manager (or whose manager has no animator) simply does not shake.
void CameraShake();
/// A short shake of what is drawn only, `strength` world units at most and fading over `seconds`:
/// the camera stays, so a shake that comes in the middle of a drag leaves the aim as it was.
void CameraShakeDrawn(float seconds, float strength);
