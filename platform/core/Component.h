#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace bh {

class Collider;
struct Collision;
class GameObject;
class Transform;
class World;

/// One address per component class, so an object can find a component of a final class by
/// comparing a pointer rather than asking the type system about every component it holds.
template <class T>
const void* component_kind() {
    static const char key = 0;
    return &key;
}

/// Whether class T (or a class between it and Component) has a frame callback of its own: then
/// `&T::update` names that class, else it names Component's empty default.
template <class T>
constexpr bool has_own_update() {
    return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
}
template <class T>
constexpr bool has_own_fixed_update() {
    return !std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>;
}

/// How a pool keeps a component of class T as its template built it and puts a used one back:
/// a copy of the class's own members (the engine's bookkeeping in Component is not copied). Null
/// for a class that cannot be copied; a template holding one is not pooled.
struct ComponentCopier {
    std::unique_ptr<Component> (*keep)(const Component& built);
    void (*put_back)(Component& used, const Component& kept);
};
template <class T>
const ComponentCopier* copier_of() {
    if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
        static const ComponentCopier copier{[](const Component& built) -> std::unique_ptr<Component> {
                                                return std::make_unique<T>(static_cast<const T&>(built));
                                            },
                                            [](Component& used, const Component& kept) {
                                                static_cast<T&>(used) = static_cast<const T&>(kept);
                                            }};
        return &copier;
    } else {
        return nullptr;
    }
}

/// Behaviour attached to a scene object. The engine calls the virtuals below at fixed moments;
/// each has an empty default, so a component overrides only what it needs.
class Component {
  public:
    Component() = default;
    virtual ~Component();

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls on_enable / on_disable once per change while the object is active.
    void set_enabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and past its creation callback.
    bool is_active_and_enabled() const { return on_; }

    template <class T>
    T* get_component() const;

    /// Starts a timed routine owned by this component. Its first step runs inside this call, up to
    /// its first wait. Refused (an empty handle) when the component is not active and enabled.
    RoutineHandle start_routine(Routine routine);
    void stop_all_routines();

    /// Registers a method that messages and delayed calls can reach by name.
    void receive(std::string name, std::function<void(const std::any&)> method);
    /// Calls the method registered under name after delay seconds of scaled time.
    void invoke(std::string name, float delay);
    void cancel_invoke(std::string_view name = {});
    /// True when a method of this name is registered; used by messages and delayed calls.
    bool call_receiver(std::string_view name, const std::any& arg);

    std::shared_ptr<Liveness> liveness() const { return life_; }

    // --- engine callbacks -------------------------------------------------------------------
    /// At creation (before any on_enable of the same build).
    virtual void awake() {}
    /// First run: before the component's first physics step or frame.
    virtual void start() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    /// Every frame.
    virtual void update() {}
    /// Every physics step, before the world steps.
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}
    virtual void on_destroy() {}

  protected:
    /// Copies carry a class's own values only: a copy is a component of no object, and assigning
    /// one leaves the engine's bookkeeping of the target as it was (see ComponentCopier).
    Component(const Component&) : Component() {}
    Component& operator=(const Component&) { return *this; }
    /// Taken again from its pool: what a newly made component would have drawn afresh (a
    /// collider's place in the contact order) is drawn now, before its creation callback.
    virtual void renew() {}

  private:
    friend class World;
    friend class GameObject;

    void refresh_runnable() { runnable_ = on_ && started_; }

    GameObject* object_ = nullptr;
    const void* made_as_ = nullptr;  // the class it was made as
    const ComponentCopier* copier_ = nullptr;
    size_t pool_part_ = kNoPart;  // its place among the parts of a pooled tree
    static constexpr size_t kNoPart = ~size_t{0};
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;  // on_enable called and no on_disable since
    bool started_ = false;
    bool runnable_ = false;  // gets frame and physics-step callbacks
    bool in_build_ = false;  // created inside a scene build or instantiate, callbacks pending
    bool destroy_requested_ = false;
    size_t slot_ = 0;  // index in the world's component list
    // Whether its class has a frame or physics-step callback of its own (a component made by any
    // other way than add_component is taken to have both), and its index in the world's list of
    // those that do.
    bool has_update_ = true;
    bool has_fixed_update_ = true;
    size_t update_slot_ = 0;
    size_t fixed_slot_ = 0;
    bool invoked_ = false;  // a delayed call was asked for since the last cancel of them all
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> receivers_;
};

}  // namespace bh

#include "platform/core/GameObject.h"

namespace bh {
template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}
}  // namespace bh
