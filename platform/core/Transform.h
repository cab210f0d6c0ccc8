#pragma once
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bh {

class GameObject;

/// Writes `v` into `field` unless the two are the same bit for bit (so even a zero's sign is kept
/// as written); true if it wrote. For change marks: what is set again unchanged is no change.
template <class T>
bool write_if_different(T& field, const T& v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return false;
    field = v;
    return true;
}

/// A transform's world position, rotation and scale, worked out once so a walk down the hierarchy
/// can reuse a parent's instead of climbing its chain again for every child.
struct WorldPose {
    Vec3 position{};
    float rotation_degrees = 0;
    Vec3 scale{1, 1, 1};

    Vec3 transform_point(Vec3 local) const { return transform_point(local, turn()); }
    Vec3 inverse_transform_point(Vec3 world) const { return inverse_transform_point(world, turn_back()); }
    /// The same, with `turn()` or `turn_back()` already worked out (one for many points).
    Vec3 transform_point(Vec3 local, const Rotation& turn) const;
    Vec3 inverse_transform_point(Vec3 world, const Rotation& turn_back) const;
    Rotation turn() const { return Rotation::degrees(rotation_degrees); }
    Rotation turn_back() const { return Rotation::degrees(-rotation_degrees); }
};

/// Position, rotation about z and scale of a scene object, relative to its parent.
/// The hierarchy only links objects; the scene owns them.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return *owner_; }

    Transform* parent() const { return parent_; }
    /// Re-parents this transform; with world_position_stays the world pose is kept.
    void set_parent(Transform* parent, bool world_position_stays = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    /// Finds a descendant by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    bool is_child_of(const Transform& other) const;
    Transform& root();

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) { set(local_position_, p); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { set(local_scale_, s); }
    /// Euler angles in degrees; only z turns anything in 2D. Read back folded into [0, 360).
    Vec3 local_euler_angles() const { return {0, 0, wrap_degrees(local_rotation_)}; }
    void set_local_euler_angles(Vec3 e) { set(local_rotation_, e.z); }

    Vec3 position() const;
    void set_position(Vec3 world);
    Vec3 euler_angles() const { return {0, 0, wrap_degrees(rotation_degrees())}; }
    void set_euler_angles(Vec3 e);
    /// World rotation about z in degrees, not folded.
    float rotation_degrees() const;
    Vec3 lossy_scale() const;

    /// Moves along this transform's own axes (rotation, not scale), as a character moves forward.
    void translate(Vec3 delta);
    /// Moves in world axes.
    void translate_world(Vec3 delta) { set_position(position() + delta); }

    Vec2 right() const { return rotate_deg({1, 0}, rotation_degrees()); }
    Vec2 up() const { return rotate_deg({0, 1}, rotation_degrees()); }
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    WorldPose world_pose() const;
    /// This transform's pose when its parent's is `parent` (the same figures as world_pose()), and
    /// `turn` is the parent's turn().
    WorldPose pose_under(const WorldPose& parent) const { return pose_under(parent, parent.turn()); }
    WorldPose pose_under(const WorldPose& parent, const Rotation& turn) const;
    /// set_position, with the parent's pose and its turn_back() already known.
    void set_position_under(const WorldPose& parent, const Rotation& turn_back, Vec3 world) {
        set(local_position_, parent.inverse_transform_point(world, turn_back));
    }

    /// Change marks, for a walk that keeps what it works out per transform (the UI's layout) and
    /// works out again only what changed. `changed`: this transform's local pose or parent, or its
    /// object's activity or rect, changed; a new transform starts changed. `changed_below`: some
    /// descendant's did, or a child came or went. The walk clears them as it passes.
    bool changed() const { return changed_; }
    bool changed_below() const { return changed_below_; }
    void note_change() {
        changed_ = true;
        if (parent_ && !parent_->changed_below_) parent_->note_change_within();
    }
    void clear_changes() { changed_ = changed_below_ = false; }

  private:
    friend class GameObject;
    friend class World;
    void detach_from_parent();
    /// Writes a local figure, marking a change only where it differs: views write the same value
    /// every frame.
    template <class T>
    void set(T& field, const T& v) {
        if (write_if_different(field, v)) note_change();
    }
    /// Marks this transform and its ancestors as having a change below them.
    void note_change_within();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{};
    float local_rotation_ = 0;
    Vec3 local_scale_{1, 1, 1};
    bool changed_ = true;
    bool changed_below_ = false;
};

}  // namespace bh
