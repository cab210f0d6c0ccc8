/*
 * Delivers named messages to an object's components and keeps its active flag in line with its
 * parent's, handing changes to the world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace bh {

GameObject::GameObject(World& world, Scene& scene, std::string name, uint64_t id)
    : world_(&world), scene_(&scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() {
    life_->alive = false;
}

void GameObject::set_active(bool active) {
    if (active != active_self_) transform_.note_change();
    world_->set_object_active(*this, active);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    world_->attach_component(*this, std::move(c));
}

void GameObject::send_message(std::string_view name, const std::any& arg) {
    if (!active_in_hierarchy_ || destroy_requested_) return;
    // Receivers may add or remove components; walk a snapshot of who was there.
    std::vector<Ref<Component>> targets;
    targets.reserve(components_.size());
    for (auto& c : components_) targets.emplace_back(c.get());
    // An earlier receiver may have destroyed a later target, so each reference is tested just
    // before its call.
    for (auto& t : targets)
        if (t) t->call_receiver(name, arg);
}

// Works from the top down, as children need the new value: one inactive object makes its whole
// subtree inactive.
void GameObject::refresh_active(bool parent_active) {
    active_in_hierarchy_ = parent_active && active_self_;
    for (Transform* child : transform_.children()) child->game_object().refresh_active(active_in_hierarchy_);
}

void GameObject::hierarchy_changed() {
    bool parent_active =
        transform_.parent() ? transform_.parent()->game_object().active_in_hierarchy() : true;
    // An active object moved under an inactive parent has true cached against a new false, so the
    // world handles the change.
    if (active_in_hierarchy_ != (parent_active && active_self_))
        world_->set_object_active(*this, active_self_);
    else
        refresh_active(parent_active);
}

}  // namespace bh
