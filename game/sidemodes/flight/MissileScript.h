#pragma once
#include "game/sidemodes/flight/FlightMath.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"

/// A homing missile: its turn rate swings with full force toward whichever side the plane lies on,
/// damped by a drag, and its image leans toward the plane by up to `maxTurnAngle` beyond the way
/// it flies. While there is no plane it keeps whatever velocity its body has.
class MissileScript : public bh::Component {
  public:
    float angularDrag = 0.5f;
    float angularMaxSpeed = 1.0f;
    float angularAcceleration = 1.0f;
    float turnAngleMultiplier = 0.8f;
    /// Radians (27 degrees).
    float maxTurnAngle = 0.47123894f;
    /// Flying speed before the multiplier; set on the authored object.
    float Missile_Speed = 0.0f;
    /// Which missile of the run this is, for the trace.
    int id = 0;

    void set_rigid(bh::Rigidbody2D* body) { rigid = body; }
    float vel_angle_rad() const { return Vel_angle_rad; }
    float vel_angle_speed() const { return Vel_angle_speed; }
    flight::MissileTuning tuning() const;

    /// At creation: takes its own handle.
    void awake() override;
    void fixed_update() override;

  private:
    void trace_state(bh::Vec2 at);

    float Vel_angle_rad = 0;
    float Vel_angle_speed = 0;
    [[maybe_unused]] float Image_angle = 0;  // kept with the others; the image's angle is the body's rotation
    bh::Ref<bh::Rigidbody2D> rigid;
    bh::Ref<bh::GameObject> _trans;
};
