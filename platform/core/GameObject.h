#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace bh {

class Component;
struct PooledTree;
class Scene;
class World;

/// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
class GameObject {
  public:
    GameObject(World& world, Scene& scene, std::string name, uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    uint64_t id() const { return id_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Activation reaches every descendant; each component gets on_enable / on_disable once per change.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; }

    /// Adds a component. Outside a build its creation and enable callbacks run inside this call.
    template <class T, class... Args>
    T& add_component(Args&&... args);
    /// The first component that is a T. For a final class (nothing derives from it) this compares
    /// one address per component instead of asking the type system.
    template <class T>
    T* get_component() const;
    /// Looks on this object first, then depth-first through its children.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// `c` as a T, or null; for a final class one address compared, as in get_component.
    template <class T>
    static T* as(Component* c);
    /// Changes whenever a component is added or removed, so what is worked out from the component
    /// list can be kept until it does.
    uint64_t components_version() const { return components_version_; }

    /// Sends a named message with one argument to every component that registered a receiver for it.
    /// An inactive object, or one without a receiver, ignores it.
    void send_message(std::string_view name, const std::any& arg = {});

    bool destroy_requested() const { return destroy_requested_; }
    std::shared_ptr<Liveness> liveness() const { return life_; }

  private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void hierarchy_changed();
    void refresh_active(bool parent_active);

    World* world_;
    Scene* scene_;
    size_t scene_slot_ = 0;  // where the scene holds it, so it leaves without a search
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t id_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_requested_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t components_version_ = 0;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    PooledTree* pool_ = nullptr;  // the pooled tree it is part of, if any
    size_t pool_part_ = 0;        // and its place among that tree's objects
};

}  // namespace bh

#include "platform/core/Component.h"

namespace bh {

template <class T, class... Args>
T& GameObject::add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.made_as_ = component_kind<T>();
    ref.copier_ = copier_of<T>();
    ref.has_update_ = has_own_update<T>();
    ref.has_fixed_update_ = has_own_fixed_update<T>();
    attach(std::move(owned));
    return ref;
}

template <class T>
T* GameObject::as(Component* c) {
    // A final class has no subclasses, so a component is one exactly when it was made as one.
    if constexpr (std::is_final_v<T>)
        return c->made_as_ == component_kind<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (T* t = as<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->game_object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_) return out;
    for (auto& c : components_)
        if (T* t = as<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) {
        auto more = child->game_object().get_components_in_children<T>(include_inactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->game_object().get_component<T>()) return c;
    return nullptr;
}

// Asked for in nearly every callback of every component, so kept inline.
inline Transform& Component::transform() const {
    return object_->transform();
}
inline World& Component::world() const {
    return object_->world();
}

}  // namespace bh
