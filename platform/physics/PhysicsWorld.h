#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace bh {

class World;
class Rigidbody2D;
class Collider;

/// How the physics world is set up when it is installed.
struct PhysicsWorldDef {
    /// World units (metres) per second squared.
    Vec2 gravity{0.0f, -9.81f};
    /// Solver passes per step over the contacts' velocities and their positions: more is stiffer
    /// stacking at more cost.
    int velocity_iterations = 8;
    int position_iterations = 3;
};

/// The 2D physics world of one bh::World, kept as a service of it.
///
/// Each physics step: bodies whose transform was moved by code since the last step are teleported
/// there, colliders are (re)attached to the nearest body above them, bodies that face their
/// velocity start their turn, trigger contacts are found at the poses the step starts from (by the
/// world itself, as Box2D reports its sensors', without trigger fixtures in Box2D's broad phase),
/// the simulation steps, body poses are written back to their transforms, and then the contacts
/// the step produced are dispatched, sorted by the creation order of the two colliders (the older
/// one's object first).
/// @warning Contact callbacks run after the simulation step, never inside it; they may change the
/// world freely (destroy, disable, re-parent), and a collider that leaves the world mid-dispatch
/// gets no further callbacks from that step.
class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld(World& world, const PhysicsWorldDef& def);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    Vec2 gravity() const;
    void set_gravity(Vec2 gravity);

    /// Whether colliders on layers a and b may touch; the matrix is symmetric and starts all true.
    /// A layer outside [0, 32) is refused with a log line.
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;
    /// Every pair collides again, as at the start; a scene load does this before the scene is built.
    void reset_layer_collisions();

    /// One step of dt seconds; the world calls it once per fixed step after the physics-step callbacks.
    void step(float dt);

    /// Bodies and colliders currently in the simulation (tests and benchmarks read these).
    int body_count() const;
    int collider_count() const;
    /// Steps after which a body facing its velocity had to be turned by hand, the turn by
    /// velocity having fallen short of the exact pose (tests and benchmarks read this).
    uint64_t hand_turn_count() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

/// Installs a physics world into `world` as its service, steps it in the physics phase and resets
/// its collision matrix before each scene is built.
/// Install it before the scene's objects are built: bodies and colliders join the world when enabled.
PhysicsWorld& install_physics(World& world, const PhysicsWorldDef& def = {});

}  // namespace bh
