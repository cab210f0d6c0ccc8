#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Wing_Player;

/// Keeps the camera over the plane: it moves to every position the plane reports, at its own z.
class CameraScript : public bh::Component {
  public:
    /// Authored reference to the plane to follow.
    void set_wingplayer(Wing_Player* player) { wingplayer = player; }

    /// At creation: subscribes PlayerMovedUpdate to the plane's move notification.
    void awake() override;
    void PlayerMovedUpdate(float x, float y);

  private:
    bh::Ref<Wing_Player> wingplayer;
};
