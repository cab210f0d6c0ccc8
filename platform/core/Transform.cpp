/*
 * Works out world positions, rotations and scales by climbing the chain of parents, and keeps the
 * links between parent and child that the climb depends on. Only local figures are stored, so a
 * world getter works its answer out afresh, and a world setter first converts its value into the
 * parent's space and then writes the local figure. Those writes leave change marks that climb
 * towards the root, so a later walk can skip branches where nothing moved.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace bh {

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one name off the path per level: "a/b" looks for "a" among the children, then "b" among
// that child's. The first child with the name is taken and there is no backtracking, so a second
// "a" that does hold a "b" is not tried. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->game_object().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself, since the climb starts at `this`.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Scale, then turn, then shift. With position x 10, scale 2 and a turn of 180 degrees, local (1,
// 0) becomes (2, 0), then (-2, 0), then world x 8.
Vec3 WorldPose::transform_point(Vec3 local, const Rotation& turn) const {
    Vec2 p = turn.apply({local.x * scale.x, local.y * scale.y});
    return {position.x + p.x, position.y + p.y, position.z + local.z * scale.z};
}

// Undoes transform_point() in reverse order: world x 8 from that example gives -2, turned back 2,
// divided by scale 1. An axis of scale 0 has no inverse and yields 0 instead of an infinity.
Vec3 WorldPose::inverse_transform_point(Vec3 world, const Rotation& turn_back) const {
    Vec2 p = turn_back.apply({world.x - position.x, world.y - position.y});
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(p.x, scale.x), div(p.y, scale.y), div(world.z - position.z, scale.z)};
}

WorldPose Transform::world_pose() const {
    return parent_ ? pose_under(parent_->world_pose())
                   : WorldPose{local_position_, local_rotation_, local_scale_};
}

WorldPose Transform::pose_under(const WorldPose& parent, const Rotation& turn) const {
    const Vec3& p = parent.scale;
    return {parent.transform_point(local_position_, turn),
            parent.rotation_degrees + local_rotation_,
            {p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z}};
}

Vec3 Transform::transform_point(Vec3 local) const {
    return world_pose().transform_point(local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return world_pose().inverse_transform_point(world);
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
    set(local_position_, parent_ ? parent_->inverse_transform_point(world) : world);
}

float Transform::rotation_degrees() const {
    return parent_ ? parent_->rotation_degrees() + local_rotation_ : local_rotation_;
}

void Transform::set_euler_angles(Vec3 e) {
    set(local_rotation_, parent_ ? e.z - parent_->rotation_degrees() : e.z);
}

Vec3 Transform::lossy_scale() const {
    if (!parent_) return local_scale_;
    Vec3 p = parent_->lossy_scale();
    return {p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z};
}

// The delta is turned but not scaled, so its length is in world units: under an unturned parent of
// scale 3, a step of 2 changes the local position by 2/3.
void Transform::translate(Vec3 delta) {
    Vec2 d = rotate_deg({delta.x, delta.y}, rotation_degrees());
    set_position(position() + Vec3{d.x, d.y, delta.z});
}

void Transform::detach_from_parent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->note_change_within();  // a grid's cells, or a size that fits the children, move
    parent_ = nullptr;
}

// Stops at the first ancestor already marked, which relies on those above it being marked too.
void Transform::note_change_within() {
    for (Transform* t = this; t && !t->changed_below_; t = t->parent_) t->changed_below_ = true;
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, because these getters climb through the
    // old parent. The setters below then convert it through the new one.
    Vec3 pos = position();
    float rot = rotation_degrees();
    Vec3 scale = lossy_scale();
    detach_from_parent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (world_position_stays) {
        set_position(pos);
        set_euler_angles({0, 0, rot});
        if (parent_) {
            // A world scale of 6 under a parent of scale 2 becomes local 3. Where the parent's
            // scale is 0, the world figure is kept as the local one.
            Vec3 ps = parent_->lossy_scale();
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            local_scale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        } else {
            local_scale_ = scale;
        }
    }
    // Needed even if no setter marked anything: the scale is written directly above, and a new
    // parent counts as a change although the local figures stay equal.
    note_change();
    owner_->hierarchy_changed();
}

}  // namespace bh
