/*
 * Gives a scene object a Box2D body and keeps the component usable without one. on_enable and
 * on_disable hand the component to the physics world, and a null state_->body means it is out of
 * the simulation. Setters record the value in the component or its transform and, while a body
 * exists, pass it on to Box2D as well. The motion and pose getters read the live body if there is
 * one, otherwise the stored value or the transform. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace bh {

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def)
    : def_(def), state_(std::make_unique<detail::BodyState>()) {
    // Falls back to 1 without a log line, whereas set_mass keeps the old mass and logs.
    if (def_.mass <= 0) def_.mass = 1.0f;
}

Rigidbody2D::~Rigidbody2D() = default;

// The fresh state must exist before the assignment runs, because that reads state_->body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), state_(std::make_unique<detail::BodyState>()) {
    *this = other;
}

Rigidbody2D& Rigidbody2D::operator=(const Rigidbody2D& other) {
    def_ = other.def_;
    // Copied as stored in the component; the speed of a live source body is not read.
    velocity_ = other.velocity_;
    angular_velocity_ = other.angular_velocity_;
    pending_force_ = other.pending_force_;
    pending_impulse_ = other.pending_impulse_;
    if (!state_->body) {
        // As a new body's, keeping the list's room so that nothing is freed.
        std::vector<Collider*> fixtures = std::move(state_->fixtures);
        fixtures.clear();
        *state_ = {};
        state_->fixtures = std::move(fixtures);
    }
    return *this;
}

void Rigidbody2D::on_enable() {
    if (auto* physics = world().service<PhysicsWorld>()) physics->impl().add_body(*this);
}

void Rigidbody2D::on_disable() {
    // A null world means there is nothing to take the body out of.
    if (state_->world) state_->world->remove_body(*this);
}

bool Rigidbody2D::in_world() const {
    return state_->body != nullptr;
}

void Rigidbody2D::set_body_type(BodyType type) {
    def_.type = type;
    if (!state_->body) return;
    const b2BodyType to = type == BodyType::Dynamic     ? b2_dynamicBody
                          : type == BodyType::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
    // Setting the same type again must not get this far: forgetting trigger contacts that still
    // overlap would make the next step report them as begun a second time.
    if (state_->body->GetType() != to) {
        state_->body->SetType(to);
        // Box2D drops the body's contacts and works its mass out from its fixtures, which leave
        // out the triggers.
        state_->world->forget_contacts(*this);
        if (state_->triggers) state_->world->reset_mass(*this);
    }
    state_->mass_dirty = true;
}

void Rigidbody2D::set_mass(float mass) {
    if (mass <= 0) {
        log_line("body mass " + std::to_string(mass) + " on \"" + game_object().name() +
                 "\" refused: it must be above 0");
        return;
    }
    def_.mass = mass;
    if (state_->body) state_->world->refresh_mass(*this);
}

void Rigidbody2D::set_gravity_scale(float scale) {
    def_.gravity_scale = scale;
    if (state_->body) state_->body->SetGravityScale(scale);
}

void Rigidbody2D::set_fixed_rotation(bool fixed) {
    def_.fixed_rotation = fixed;
    if (!state_->body || state_->body->IsFixedRotation() == fixed) return;
    // Box2D also zeroes the body's spin and recomputes its mass data in this call.
    state_->body->SetFixedRotation(fixed);
    if (state_->triggers) state_->world->reset_mass(*this);  // Box2D's own left out the triggers
}

Vec2 Rigidbody2D::velocity() const {
    if (!state_->body) return velocity_;
    b2Vec2 v = state_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 v) {
    velocity_ = v;
    if (state_->body) {
        state_->body->SetLinearVelocity({v.x, v.y});
        // SetLinearVelocity wakes a body only for a non-zero velocity; this covers zero too.
        state_->body->SetAwake(true);
    }
}

float Rigidbody2D::angular_velocity() const {
    return state_->body ? state_->body->GetAngularVelocity() * kRad2Deg : angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float deg_per_s) {
    if (def_.fixed_rotation) deg_per_s = 0;  // nothing turns it, a spin no more than a contact
    // With fixed rotation the zero is what gets stored, so a refused spin does not return once
    // rotation is freed.
    angular_velocity_ = deg_per_s;
    if (state_->body) {
        state_->body->SetAngularVelocity(deg_per_s * kDeg2Rad);
        state_->body->SetAwake(true);
    }
}

Vec2 Rigidbody2D::position() const {
    if (!state_->body) return transform().position().xy();
    b2Vec2 p = state_->body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::set_position(Vec2 p) {
    Transform& t = transform();
    t.set_position({p.x, p.y, t.position().z});
    if (!state_->body) return;
    state_->body->SetTransform({p.x, p.y}, state_->body->GetAngle());
    state_->body->SetAwake(true);
    // Records the pose as already passed to the body, since a step teleports bodies whose
    // transform was moved by code.
    state_->written_position = t.position().xy();
    state_->turn.centre_known = false;
}

float Rigidbody2D::rotation() const {
    return state_->body ? state_->body->GetAngle() * kRad2Deg : transform().rotation_degrees();
}

void Rigidbody2D::set_rotation(float deg) {
    Transform& t = transform();
    t.set_euler_angles({0, 0, deg});
    if (!state_->body) return;
    // Whole turns survive: 450 degrees becomes about 7.854 radians, and rotation() then gives
    // about 450, not 90.
    state_->body->SetTransform(state_->body->GetPosition(), deg * kDeg2Rad);
    state_->body->SetAwake(true);
    state_->written_rotation = t.rotation_degrees();
    state_->turn.centre_known = false;
}

// Without a body, calls add up per mode: forces of 3 and 4 leave 7 pending.
void Rigidbody2D::add_force(Vec2 force, ForceMode mode) {
    if (!state_->body) {
        (mode == ForceMode::Force ? pending_force_ : pending_impulse_) += force;
        return;
    }
    // On a 2 kg body with a 0.02 s step, a force of 6 adds 0.06 to the velocity over the step, an
    // impulse of 6 adds 3 at once.
    if (mode == ForceMode::Force) {
        state_->body->ApplyForceToCenter({force.x, force.y}, true);
        state_->force += force;
    } else
        state_->body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

}  // namespace bh
