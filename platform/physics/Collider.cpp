/*
 * Keeps a collider's authored values and passes changes on to the physics simulation. Shape,
 * offset and trigger changes only mark the state dirty, while friction and bounciness go straight
 * to the fixture if there is one. Enabling adds the collider to its world's physics service, and
 * disabling removes it through the world pointer kept in its own ColliderState.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace bh {

namespace {
// Only the order matters (contacts are sent oldest collider first), so one count serves every
// world, on whatever thread it runs.
uint64_t next_serial() {
    static std::atomic<uint64_t> serial = 0;
    return ++serial;
}
}  // namespace

Collider::Collider(ColliderShape shape)
    : shape_(shape), serial_(next_serial()), state_(std::make_unique<detail::ColliderState>()) {}

// Defined here because unique_ptr needs the complete ColliderState to delete it, and the header
// only declares that type.
Collider::~Collider() = default;

// The copy shares the original's serial until renew() draws a new one. state_ has to exist before
// the assignment in the body, which reads it.
Collider::Collider(const Collider& other)
    : Component(other), serial_(other.serial_), state_(std::make_unique<detail::ColliderState>()) {
    *this = other;
}

Collider& Collider::operator=(const Collider& other) {
    shape_ = other.shape_;
    offset_ = other.offset_;
    trigger_ = other.trigger_;
    friction_ = other.friction_;
    bounciness_ = other.bounciness_;
    if (!state_->attached()) {
        // As a new collider's, keeping the lists' room and the count that tells stale contacts.
        detail::ColliderState& st = *state_;
        st.forget_world();
        st.written_position = {};
        st.written_rotation = 0;
        st.layer = 0;
        st.slot = st.trigger_slot = 0;
        st.placed = {};
        st.bounds = {};
    }
    return *this;
}

void Collider::renew() {
    serial_ = next_serial();
}

void Collider::changed() {
    state_->dirty = true;
}

void Collider::set_offset(Vec2 offset) {
    offset_ = offset;
    changed();
}

void Collider::set_trigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::set_friction(float f) {
    friction_ = f;
    if (state_->fixture) state_->fixture->SetFriction(f);
}

void Collider::set_bounciness(float b) {
    bounciness_ = b;
    if (state_->fixture) state_->fixture->SetRestitution(b);
}

void Collider::set_shape(ColliderShape shape) {
    shape_ = shape;
    changed();
}

Rigidbody2D* Collider::attached_rigidbody() const {
    return state_->attached() ? state_->owner : nullptr;
}

bool Collider::in_world() const {
    return state_->attached();
}

void Collider::on_enable() {
    // In a world without a physics service the collider stays out of the simulation, with no
    // error.
    if (auto* physics = world().service<PhysicsWorld>()) physics->impl().add_collider(*this);
}

void Collider::on_disable() {
    if (state_->world) state_->world->remove_collider(*this);
}

GameObject& Collision::game_object() const {
    return collider->game_object();
}

Rigidbody2D* Collision::rigidbody() const {
    return collider->attached_rigidbody();
}

}  // namespace bh
