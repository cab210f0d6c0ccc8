#pragma once
#include "game/sidemodes/flight/MoveEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

/// The plane of the flight mode: always at full speed, it turns a fixed step each physics step
/// toward the compass heading of the first held key ("a", "w", "s", "d"), and tells its
/// subscribers where it is after every step.
class Wing_Player : public bh::Component {
  public:
    /// The camera's handle (authored); the plane itself never moves it.
    bh::Ref<bh::GameObject> Cameratrans;
    bh::Ref<bh::Rigidbody2D> rgd2d;
    /// Flying speed before the multiplier, in world units a second.
    float Player_Speed = 0;
    /// Turn rate in radians a second.
    float Player_Angle_Speed = 0;
    /// Its own handle, taken when it first runs.
    bh::Ref<bh::GameObject> _trans;

    /// The live plane, none until one first runs; a later plane simply takes the slot.
    static inline bh::Ref<Wing_Player> instance;

    /// Raised after every physics step with the plane's position.
    MoveEvent PlayerMove_Event;

    /// Off straight up at half speed; the first step brings it to full speed.
    void start() override;
    void fixed_update() override;

  private:
    void trace_keys(bool a, bool w, bool s, bool d);
    int held_keys_ = -1;  // the four keys as bits at the last step, -1 before the first
};
