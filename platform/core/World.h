#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/PooledTree.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace bh {

namespace detail {
/// A number for each service type, handed out on first use, so a service is found by index.
size_t next_service_slot();
template <class T>
size_t service_slot() {
    static const size_t slot = next_service_slot();
    return slot;
}
}  // namespace detail

/// The engine: scenes and their objects, the frame, time and chance.
///
/// One frame, in order: the backends' start, settle, input, overlay and UI phases (FramePhase);
/// posted main-thread work runs; due physics steps run (each: pending first-run callbacks,
/// physics-step callbacks, the physics phase: the world step with its contact callbacks);
/// first-run callbacks; frame callbacks; delayed calls and timed routines resume; requested
/// destructions happen; a requested scene load happens; the draw phase.
class World {
  public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// Tears everything down with disable and destroyed callbacks, as when the application ends.
    ~World();

    // --- objects ------------------------------------------------------------------------------
    /// Creates an empty active object in the current scene (under parent, if given).
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    /// Builds a template's tree under parent (or at the root). Creation callbacks of the whole tree
    /// run inside this call, then its enable callbacks; first-run callbacks come before the tree's
    /// first physics step or frame. A pooled template's tree comes from its pool when one waits
    /// there: put back as the factory built it, newly numbered and listed last, as a new one is.
    GameObject& instantiate(const Template& t, Transform* parent = nullptr);
    GameObject& instantiate(const Template& t, Vec3 position, float rotation_deg,
                            Transform* parent = nullptr);
    /// Destroys an object and its children at the end of the frame (after a delay, if given). A
    /// tree of a pooled template goes back to its pool instead, with the same callbacks; a part
    /// of it destroyed on its own waits there for the tree (a component) or takes the tree out of
    /// the pool for good (an object).
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    /// Moves a root object (and its tree) into the persistent scene so it survives scene loads.
    void dont_destroy_on_load(GameObject& object);
    /// The first active object of this name, or null.
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_object_of_type() const;
    size_t object_count() const;
    /// Trees of the template waiting in its pool.
    size_t pooled_count(const Template& t) const;

    // --- scenes -------------------------------------------------------------------------------
    SceneRegistry& scenes() { return registry_; }
    /// Requests a scene load; it happens at the end of the current frame.
    void load_scene(std::string name);
    /// Loads a scene at once (start-up, tests). Returns false when no builder has that name.
    bool load_scene_now(const std::string& name);
    Scene& current_scene() { return *current_; }
    Scene& persistent_scene() { return persistent_; }
    /// How many times objects were moved into the persistent scene, for those who order by scene.
    uint64_t scene_moves() const { return scene_moves_; }

    // --- time, chance, frame ------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// Gameplay chance: outcomes depend on it, so a seed replays a run.
    RandomSource& random() { return *random_; }
    /// Chance for eye candy only, so effects never change an outcome.
    RandomSource& effects_random() { return *effects_random_; }
    void set_random(std::unique_ptr<RandomSource> r) { random_ = std::move(r); }
    void set_effects_random(std::unique_ptr<RandomSource> r) { effects_random_ = std::move(r); }
    void seed(uint64_t seed);

    /// Where the backends plug into the frame and into scene loads.
    FramePhases& phases() { return phases_; }
    MainThreadQueue& main_thread() { return main_thread_; }
    /// The most physics steps one frame may run to catch up; the rest of the backlog is dropped.
    void set_max_catch_up_steps(int n) { max_catch_up_steps_ = n < 1 ? 1 : n; }

    /// Runs one frame of `dt` unscaled seconds.
    void step_frame(float dt);
    /// Runs one frame whose length is the fixed step, as headless runs do.
    void step() { step_frame(time_.fixed_delta_time()); }

    /// Pause callbacks (true when the application loses focus, false when it comes back).
    void application_pause(bool paused);
    /// The game's pause. Turning it on or off runs the pause callbacks, then tells the listeners.
    /// While it is on, a frame runs only its start, settle, input and overlay phases, posted
    /// main-thread work and the draw: no UI, physics step, first-run or frame callback, routine,
    /// delayed call or scene load, and game time stands still, so nothing counted in frames or
    /// seconds advances. The frame count goes on, so the frames of a paused run are shifted.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    /// Called with the new value each time the pause turns on or off, after the pause callbacks.
    void on_pause_changed(std::function<void(bool)> listener) {
        pause_listeners_.push_back(std::move(listener));
    }
    /// Quit callbacks, once.
    void application_quit();
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    /// True while the world's destructor tears everything down; backends stay quiet then.
    bool tearing_down() const { return tearing_down_; }

    // --- services -----------------------------------------------------------------------------
    /// Backends and managers that live as long as the world (physics world, renderer, audio, ...).
    template <class T>
    T* service() const {
        const size_t slot = detail::service_slot<T>();
        return slot < service_at_.size() ? static_cast<T*>(service_at_[slot]) : nullptr;
    }
    template <class T>
    T& set_service(std::shared_ptr<T> s) {
        T& ref = *s;
        services_[typeid(T)] = std::move(s);
        const size_t slot = detail::service_slot<T>();
        if (slot >= service_at_.size()) service_at_.resize(slot + 1, nullptr);
        service_at_[slot] = &ref;
        return ref;
    }
    /// Engine state that belongs to this world alone (registries and the like): the service of
    /// type T, made on first use.
    template <class T>
    T& local() {
        if (T* s = service<T>()) return *s;
        return set_service(std::make_shared<T>());
    }

    // --- used by the engine's own pieces ------------------------------------------------------
    RoutineHandle start_routine(Component& owner, Routine routine);
    void stop_routines_of(Component& owner);
    /// Stops one routine: finished at once, or, if it is the one running now, when it next waits.
    void stop_routine(RoutineState& s);
    void invoke(Component& owner, std::string name, float delay);
    void cancel_invoke(Component& owner, std::string_view name);
    void set_component_enabled(Component& c, bool enabled);
    void set_object_active(GameObject& o, bool active);
    void attach_component(GameObject& o, std::unique_ptr<Component> c);
    bool building() const { return !build_stack_.empty(); }
    /// Every object of both scenes, persistent first, in creation order; null slots skipped.
    template <class F>
    void for_each_object(F&& f) const;

  private:
    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        double due;
        uint64_t frame;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double due;
    };

    void begin_build();
    void end_build();
    void run_starts();
    void run_fixed_step();
    void run_game_frame(float dt);
    void run_timed();
    void resume_routine(RoutineState& s);
    void finish_routine(RoutineState& s);
    void process_destructions();
    void destroy_now(GameObject& o);
    void destroy_component_now(Component& c);
    void set_on(Component& c, bool on);
    void awake_component(Component& c);
    void activation_changed(GameObject& root);
    void unload_current_scene();
    void compact();
    void unlist(Component& c);
    std::unique_ptr<GameObject> take_object(GameObject& o);
    GameObject& make(const Template& t, Transform* parent, const Vec3* position, float rotation_deg);
    void keep_as_built(GameObject& root, const Template& t);
    void refuse_pool(const Template& t, const char* why);
    GameObject& take(PooledTree& tree, Transform* parent, const Vec3* position, float rotation_deg);
    void put_back(PooledTree& tree);
    void unpool(PooledTree& tree);
    void free_tree(PooledTree& tree);
    void free_waiting_trees();

    Scene persistent_{"DontDestroyOnLoad"};
    std::unique_ptr<Scene> current_ = std::make_unique<Scene>("");
    SceneRegistry registry_;
    std::string pending_scene_;
    bool scene_load_pending_ = false;

    std::vector<Component*> components_;  // every live component in creation order; null = gone
    // The same, of the components whose class has a frame or physics-step callback: the frame
    // walks these, not every picture and collider.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixed_updaters_;
    std::vector<Ref<Component>> pending_start_;  // may be destroyed (a scene load) before they start
    std::vector<std::vector<Component*>> build_stack_;
    std::vector<std::vector<Component*>> spare_builds_;
    std::vector<Ref<Component>> spare_build_refs_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Ref<Component>> routines_ended_;  // owners with finished routines to tidy away
    std::vector<DelayedCall> delayed_calls_;
    std::vector<DelayedDestroy> delayed_destroys_;
    std::vector<Ref<GameObject>> destroy_queue_;
    std::vector<Ref<Component>> component_destroy_queue_;
    std::vector<Ref<GameObject>> spare_destroy_queue_;
    std::vector<Ref<Component>> spare_component_queue_;
    size_t blank_components_ = 0;  // null entries of components_
    size_t blank_updaters_ = 0;
    size_t blank_fixed_updaters_ = 0;
    size_t finished_routines_ = 0;  // entries of routines_ that are done
    int activations_running_ = 0;   // activation walks under way, callbacks and all

    Time time_;
    double accumulator_ = 0;
    int max_catch_up_steps_ = 8;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<RandomSource> effects_random_;
    FramePhases phases_;
    MainThreadQueue main_thread_;
    bool quit_requested_ = false;
    bool quit_done_ = false;
    bool paused_ = false;
    std::vector<std::function<void(bool)>> pause_listeners_;
    bool tearing_down_ = false;
    uint64_t next_object_id_ = 1;
    // Every pooled tree, live or waiting, and those waiting by template.
    std::vector<std::unique_ptr<PooledTree>> trees_;
    std::unordered_map<const void*, std::vector<PooledTree*>> waiting_;
    // Pooled templates whose trees cannot be kept, for the rest of the scene.
    std::unordered_map<const void*, std::shared_ptr<const void>> unpoolable_;
    // Kept from one departure to the next, so a departure allocates nothing.
    std::vector<GameObject*> departing_, departing_stack_;
    std::vector<PooledTree*> returning_;
    bool unloading_ = false;
    uint64_t scene_moves_ = 0;
    // Looked up many times a frame: by a number per type rather than by hashing the type's name.
    std::vector<void*> service_at_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;  // owns them
};

template <class F>
void World::for_each_object(F&& f) const {
    for (auto& o : persistent_.objects_)
        if (o) f(*o);
    for (auto& o : current_->objects_)
        if (o) f(*o);
}

template <class T>
T* World::find_object_of_type() const {
    T* found = nullptr;
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy() && !o.destroy_requested()) found = o.get_component<T>();
    });
    return found;
}

}  // namespace bh
