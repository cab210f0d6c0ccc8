#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace bh {

namespace detail {
struct BodyState;
}

enum class BodyType { Dynamic, Kinematic, Static };

/// Force adds force × step / mass to the velocity over the next step; Impulse changes it at once.
enum class ForceMode { Force, Impulse };

/// Authored values of a body.
struct Rigidbody2DDef {
    BodyType type = BodyType::Dynamic;
    /// Kilograms, whatever the colliders' sizes (a world unit counts as a metre).
    float mass = 1.0f;
    /// A factor on the world's gravity: 0 floats, 1 falls as everything does.
    float gravity_scale = 1.0f;
    /// Per second: the share of the velocity lost each second is about this much, for small values.
    float linear_damping = 0.0f;
    /// Per second, likewise for the spin.
    float angular_damping = 0.05f;
    bool fixed_rotation = false;
    /// Continuous collision against other dynamic bodies, for fast small things such as arrows.
    bool bullet = false;
    /// Ends every physics step pointing along its velocity, as an arrow flies (see set_faces_velocity).
    bool faces_velocity = false;
};

/// A physics body on a scene object. It is in the simulation while it is active and enabled; its
/// colliders are those of its object and of children without a body of their own.
/// Values set while it is out of the simulation are kept and applied when it comes back.
class Rigidbody2D final : public Component {
  public:
    explicit Rigidbody2D(const Rigidbody2DDef& def = {});
    ~Rigidbody2D() override;
    /// The authored values and those kept while out of the simulation; never the simulation's
    /// own state (a pool copies bodies that are out of it).
    Rigidbody2D(const Rigidbody2D& other);
    Rigidbody2D& operator=(const Rigidbody2D& other);

    BodyType body_type() const { return def_.type; }
    void set_body_type(BodyType type);
    float mass() const { return def_.mass; }
    /// The body's mass in kilograms whatever its colliders' sizes; 0 or less is refused.
    void set_mass(float mass);
    float gravity_scale() const { return def_.gravity_scale; }
    void set_gravity_scale(float scale);
    bool fixed_rotation() const { return def_.fixed_rotation; }
    /// A fixed-rotation body is never turned by contacts or spin (its angular velocity stays 0);
    /// its rotation stays as set.
    void set_fixed_rotation(bool fixed);

    /// World units per second.
    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angular_velocity() const;
    void set_angular_velocity(float deg_per_s);
    /// World position of the body (its object's origin).
    Vec2 position() const;
    /// Moves body and transform at once.
    void set_position(Vec2 p);
    /// Degrees about z, counter-clockwise, not folded.
    float rotation() const;
    void set_rotation(float deg);

    /// Newtons (kilogram world units per second squared) for a force, newton-seconds for an impulse.
    void add_force(Vec2 force, ForceMode mode = ForceMode::Force);

    /// Keeps the body pointing along its flight: each physics step ends with it turned to the
    /// direction of the velocity it ends with, about its origin, exactly as if code set its
    /// rotation after every step. It turns by angular velocity during the step, so the physics
    /// sees a turn rather than a jump; where the turn cannot be foretold or cannot land on the
    /// exact float (a contact pushed the body, a sharp turn, one step in about nine for an arrow),
    /// it is put there after the step instead. Meant for a fixed-rotation body whose colliders
    /// are triggers, such as an arrow.
    void set_faces_velocity(bool on) { def_.faces_velocity = on; }
    bool faces_velocity() const { return def_.faces_velocity; }

    /// True while the body is part of the simulation.
    bool in_world() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend struct PhysicsWorld::Impl;
    Rigidbody2DDef def_;
    Vec2 velocity_{};
    float angular_velocity_ = 0;  // degrees per second
    Vec2 pending_force_{};
    Vec2 pending_impulse_{};
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace bh
