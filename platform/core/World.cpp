#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/core/ClosingUp.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Worker.h"

namespace bh {

namespace {
// Float steps of 0.02 s do not add up to whole seconds exactly; a wait of 1 s at 50 frames a
// second must still end on the 50th frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

size_t Scene::object_count() const {
    size_t n = 0;
    for (auto& o : objects_)
        if (o) ++n;
    return n;
}

size_t detail::next_service_slot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::World() : random_(std::make_unique<Random>(1)), effects_random_(std::make_unique<Random>(2)) {}

World::~World() {
    tearing_down_ = true;
    // Children go with their roots; walk roots of both scenes, newest scene first.
    for (Scene* scene : {current_.get(), &persistent_}) {
        for (size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject* o = scene->objects_[i].get();
            if (o && !o->transform().parent() && o->life_->alive) destroy_now(*o);
        }
    }
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

void World::seed(uint64_t s) {
    random_ = std::make_unique<Random>(s);
    effects_random_ = std::make_unique<Random>(s ^ 0x5EEDEFFEC7ull);
}

// --- objects ----------------------------------------------------------------------------------

GameObject& World::create_object(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->game_object().scene() : *current_;
    auto obj = std::make_unique<GameObject>(*this, scene, std::move(name), next_object_id_++);
    GameObject& ref = *obj;
    ref.scene_slot_ = scene.objects_.size();
    scene.objects_.push_back(std::move(obj));
    if (parent) ref.transform().set_parent(parent, false);
    return ref;
}

void World::attach_component(GameObject& o, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = &o;
    ref.slot_ = components_.size();
    components_.push_back(&ref);
    if (ref.has_update_) {
        ref.update_slot_ = updaters_.size();
        updaters_.push_back(&ref);
    }
    if (ref.has_fixed_update_) {
        ref.fixed_slot_ = fixed_updaters_.size();
        fixed_updaters_.push_back(&ref);
    }
    o.components_.push_back(std::move(c));
    ++o.components_version_;
    if (building()) {
        ref.in_build_ = true;
        build_stack_.back().push_back(&ref);
        return;
    }
    if (o.active_in_hierarchy()) {
        awake_component(ref);
        if (ref.object_->active_in_hierarchy() && ref.enabled_ && !ref.destroy_requested_) set_on(ref, true);
    }
}

void World::begin_build() {
    build_stack_.emplace_back();
}

void World::end_build() {
    std::vector<Component*> built = std::move(build_stack_.back());
    build_stack_.pop_back();
    std::vector<Ref<Component>> refs(built.begin(), built.end());
    for (auto& r : refs)
        if (r) r->in_build_ = false;
    // Two passes: every creation callback of the build first, then every enable callback.
    for (auto& r : refs)
        if (r && r->object_->active_in_hierarchy()) awake_component(*r);
    for (auto& r : refs)
        if (r && r->awoken_ && r->enabled_ && r->object_->active_in_hierarchy() && !r->destroy_requested_)
            set_on(*r, true);
}

void World::awake_component(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.awake();
}

void World::set_on(Component& c, bool on) {
    if (c.on_ == on) return;
    c.on_ = on;
    if (on) {
        if (!c.started_) pending_start_.emplace_back(&c);
        c.on_enable();
    } else {
        c.runnable_ = false;
        stop_routines_of(c);
        c.on_disable();
    }
    c.refresh_runnable();
}

void World::set_component_enabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (c.in_build_ || !c.awoken_ || c.destroy_requested_) return;
    set_on(c, enabled && c.object_->active_in_hierarchy());
}

void World::set_object_active(GameObject& o, bool active) {
    const bool was_self = o.active_self_, was_in_hierarchy = o.active_in_hierarchy_;
    o.active_self_ = active;
    bool parent_active =
        o.transform().parent() ? o.transform().parent()->game_object().active_in_hierarchy() : true;
    o.refresh_active(parent_active);
    // Setting the flag it already has changes nothing, and views do it every frame. Inside an
    // activation's callbacks the tree's components may not have caught up yet, so there the walk
    // runs as always.
    if (was_self == active && was_in_hierarchy == o.active_in_hierarchy_ && activations_running_ == 0) return;
    activation_changed(o);
}

void World::activation_changed(GameObject& root) {
    // Collect first: callbacks may reshape the tree while we walk it.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.emplace_back(g);
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    ++activations_running_;
    for (auto& g : tree) {
        if (!g) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c || c->in_build_ || c->destroy_requested_) continue;
            bool active = c->object_->active_in_hierarchy();
            if (active) awake_component(*c);
            if (!c) continue;
            set_on(*c, active && c->enabled_ && c->awoken_);
        }
    }
    --activations_running_;
}

GameObject& World::instantiate(const Template& t, Transform* parent) {
    begin_build();
    GameObject& root = create_object(t ? t.name() : "missing template", parent);
    if (t) t.build(root);
    end_build();
    return root;
}

GameObject& World::instantiate(const Template& t, Vec3 position, float rotation_deg, Transform* parent) {
    begin_build();
    GameObject& root = create_object(t ? t.name() : "missing template", parent);
    if (t) t.build(root);
    root.transform().set_position(position);
    root.transform().set_euler_angles({0, 0, rotation_deg});
    end_build();
    return root;
}

void World::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        delayed_destroys_.push_back({Ref<GameObject>(&object), time_.time_precise() + delay});
        return;
    }
    if (object.destroy_requested_) return;
    object.destroy_requested_ = true;
    destroy_queue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroy_requested_) return;
    component.destroy_requested_ = true;
    component_destroy_queue_.emplace_back(&component);
}

std::unique_ptr<GameObject> World::take_object(GameObject& o) {
    auto& objects = o.scene_->objects_;
    if (o.scene_slot_ >= objects.size() || objects[o.scene_slot_].get() != &o) return nullptr;
    ++o.scene_->blanks_;
    return std::move(objects[o.scene_slot_]);
}

void World::dont_destroy_on_load(GameObject& object) {
    GameObject& root = object.transform().root().game_object();
    if (&root.scene() == &persistent_) return;
    ++scene_moves_;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (auto owned = take_object(*g)) {
            owned->scene_ = &persistent_;
            owned->scene_slot_ = persistent_.objects_.size();
            persistent_.objects_.push_back(std::move(owned));
        }
        for (Transform* c : g->transform().children()) stack.push_back(&c->game_object());
    }
}

GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy() && o.name() == name && !o.destroy_requested()) found = &o;
    });
    return found;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy() && o.tag() == tag && !o.destroy_requested()) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for_each_object([&](GameObject& o) {
        if (o.active_in_hierarchy() && o.tag() == tag && !o.destroy_requested()) out.push_back(&o);
    });
    return out;
}

size_t World::object_count() const {
    return persistent_.object_count() + current_->object_count();
}

// --- destruction ------------------------------------------------------------------------------

void World::unlist(Component& c) {
    components_[c.slot_] = nullptr;
    ++blank_components_;
    if (c.has_update_) {
        updaters_[c.update_slot_] = nullptr;
        ++blank_updaters_;
    }
    if (c.has_fixed_update_) {
        fixed_updaters_[c.fixed_slot_] = nullptr;
        ++blank_fixed_updaters_;
    }
}

void World::destroy_component_now(Component& c) {
    if (!c.life_->alive) return;
    if (c.on_) set_on(c, false);
    stop_routines_of(c);
    if (c.awoken_) c.on_destroy();
    cancel_invoke(c, {});
    unlist(c);
    c.life_->alive = false;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> dying = std::move(*it);
        list.erase(it);
        ++c.object_->components_version_;
    }
}

void World::destroy_now(GameObject& root) {
    if (!root.life_->alive) return;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        g->destroy_requested_ = true;
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    // Disable callbacks for the whole tree first, then destroyed callbacks.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (g->components_[i]->on_) set_on(*g->components_[i], false);
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            stop_routines_of(*c);
            cancel_invoke(*c, {});
            if (c->awoken_) {
                c->awoken_ = false;  // once only, also if a callback destroys it again
                c->on_destroy();
            }
        }
    }
    root.transform().detach_from_parent();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            unlist(*c);
            c->life_->alive = false;
        }
        g->life_->alive = false;
        std::unique_ptr<GameObject> owned = take_object(*g);
        owned.reset();
    }
}

void World::process_destructions() {
    // A destroyed callback may ask for more destruction; keep going until nothing is asked.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        auto comps = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (auto& c : comps)
            if (c) destroy_component_now(*c);
        auto objs = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& o : objs)
            if (o) destroy_now(*o);
    }
}

// Each list closes up only once its blanks are a fair share of it, so a frame in which a few of
// many objects go costs what they cost, not a walk over all the others.
void World::compact() {
    close_up_when_many(components_, blank_components_, [](Component* c, size_t, size_t i) { c->slot_ = i; });
    close_up_when_many(updaters_, blank_updaters_,
                       [](Component* c, size_t, size_t i) { c->update_slot_ = i; });
    close_up_when_many(fixed_updaters_, blank_fixed_updaters_,
                       [](Component* c, size_t, size_t i) { c->fixed_slot_ = i; });
    for (Scene* scene : {current_.get(), &persistent_})
        close_up_when_many(scene->objects_, scene->blanks_,
                           [](std::unique_ptr<GameObject>& o, size_t, size_t i) { o->scene_slot_ = i; });
    if (worth_closing_up(finished_routines_, routines_.size())) {
        std::erase_if(routines_, [](auto& r) { return r->finished; });
        finished_routines_ = 0;
    }
    // Only owners whose routines ended need tidying; a gone owner took its list along.
    for (auto& owner : routines_ended_)
        if (owner) std::erase_if(owner->routines_, [](auto& r) { return r->finished; });
    routines_ended_.clear();
}

// --- scenes -----------------------------------------------------------------------------------

void World::load_scene(std::string name) {
    pending_scene_ = std::move(name);
    scene_load_pending_ = true;
}

void World::unload_current_scene() {
    for (size_t i = 0; i < current_->objects_.size(); ++i) {
        GameObject* o = current_->objects_[i].get();
        if (o && !o->transform().parent() && o->life_->alive) destroy_now(*o);
    }
    process_destructions();
    compact();
}

bool World::load_scene_now(const std::string& name) {
    const SceneDef* def = registry_.find(name);
    if (!def) {
        log_line("no scene is called \"" + name + "\"");
        return false;
    }
    unload_current_scene();
    current_ = std::make_unique<Scene>(name);
    trace(*this, "scene", {{"name", name}});
    phases_.run(FramePhase::SceneLoad);
    begin_build();
    for (const auto& manager : def->managers) manager(*this);
    if (def->build) def->build(*this);
    end_build();
    return true;
}

// --- routines and delayed calls ---------------------------------------------------------------

RoutineHandle World::start_routine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.on_ || owner.destroy_requested_) {
        log_line("a routine was not started: its owner is not active and enabled");
        h.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->world = this;
    state->time = &time_;
    state->owner = &owner;
    state->wait_frame = time_.frame_count();
    h.promise().state = state.get();
    routines_.push_back(state);
    owner.routines_.push_back(state);
    resume_routine(*state);
    return RoutineHandle(state);
}

void World::resume_routine(RoutineState& s) {
    s.running = true;
    s.wait = WaitKind::None;
    s.handle.resume();
    s.running = false;
    if (s.stop_requested || s.handle.done()) finish_routine(s);
}

void World::finish_routine(RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    s.condition = nullptr;
    if (s.handle) s.handle.destroy();
    s.handle = {};
    if (s.owner && s.owner->life_->alive) routines_ended_.emplace_back(s.owner);
    ++finished_routines_;
}

void World::stop_routine(RoutineState& s) {
    if (s.finished) return;
    s.stop_requested = true;
    if (!s.running) finish_routine(s);
}

void World::stop_routines_of(Component& owner) {
    for (auto& s : owner.routines_) stop_routine(*s);
}

void World::invoke(Component& owner, std::string name, float delay) {
    owner.invoked_ = true;
    delayed_calls_.push_back(
        {Ref<Component>(&owner), std::move(name), time_.time_precise() + delay, time_.frame_count()});
}

void World::cancel_invoke(Component& owner, std::string_view name) {
    // Every departing component cancels its calls; most never asked for one, and a crowd leaving
    // at once must not each walk every call of the others.
    if (!owner.invoked_) return;
    std::erase_if(delayed_calls_, [&](const DelayedCall& d) {
        return d.owner.get() == &owner && (name.empty() || d.name == name);
    });
    if (name.empty()) owner.invoked_ = false;
}

void World::run_timed() {
    const double now = time_.time_precise();
    const uint64_t frame = time_.frame_count();

    if (!delayed_calls_.empty()) {
        std::vector<DelayedCall> due;
        std::erase_if(delayed_calls_, [&](DelayedCall& d) {
            if (!d.owner) return true;
            if (d.frame < frame && now + kTimeEpsilon >= d.due) {
                due.push_back(std::move(d));
                return true;
            }
            return false;
        });
        for (auto& d : due)
            if (d.owner) d.owner->call_receiver(d.name, {});
    }
    if (!delayed_destroys_.empty()) {
        std::erase_if(delayed_destroys_, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (now + kTimeEpsilon >= d.due) {
                destroy(*d.target);
                return true;
            }
            return false;
        });
    }

    // Routines started during this pass wait at least until the next frame: only look at those
    // that were there when it began.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.running || s.wait_frame >= frame) continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = now + kTimeEpsilon >= s.wait_until_time;
                break;
            case WaitKind::Until:
                ready = !s.condition || s.condition();
                break;
            case WaitKind::None:
                ready = false;
                break;
        }
        // The condition itself may have stopped the routine.
        if (ready && !s.finished && !s.stop_requested) resume_routine(*routines_[i]);
    }
}

// --- frame ------------------------------------------------------------------------------------

void World::run_starts() {
    // First-run callbacks may enable further components; they join the same pass.
    for (size_t i = 0; i < pending_start_.size(); ++i) {
        Component* c = pending_start_[i].get();
        if (!c || c->started_ || !c->on_) continue;
        c->started_ = true;
        c->refresh_runnable();
        c->start();
    }
    pending_start_.clear();
}

void World::run_fixed_step() {
    run_starts();
    time_.in_fixed_step_ = true;
    const size_t count = fixed_updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = fixed_updaters_[i];
        if (c && c->runnable_) c->fixed_update();
    }
    phases_.run(FramePhase::Physics);
    time_.in_fixed_step_ = false;
}

void World::step_frame(float dt) {
    if (dt < 0) dt = 0;
    time_.frame_count_++;
    time_.unscaled_delta_time_ = dt;
    time_.unscaled_time_ += dt;
    // An overlay may turn the pause on or off; the game's part of the frame follows what it chose.
    time_.delta_time_ = paused_ ? 0 : dt * time_.time_scale_;
    for (FramePhase p : {FramePhase::Start, FramePhase::Settle, FramePhase::Input, FramePhase::Overlays})
        phases_.run(p);
    time_.delta_time_ = paused_ ? 0 : dt * time_.time_scale_;
    if (!paused_) phases_.run(FramePhase::Ui);
    Worker::run_due_here();  // where the services' workers have no thread of their own
    main_thread_.drain();
    if (paused_) {
        process_destructions();  // what posted work asked for
    } else {
        run_game_frame(dt);
    }
    compact();
    if (Trace* t = service<Trace>(); t && t->object_counts && !paused_)
        trace(*this, "objects", {{"count", object_count()}});
    phases_.run(FramePhase::Draw);
}

void World::run_game_frame(float dt) {
    // Physics runs on scaled time in fixed steps; a long stall is not caught up step for step.
    accumulator_ += static_cast<double>(dt) * time_.time_scale_;
    const double fixed = time_.fixed_delta_time_;
    int steps = 0;
    while (accumulator_ + 1e-9 >= fixed && time_.time_scale_ > 0) {
        if (steps == max_catch_up_steps_) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= fixed;
        ++steps;
        run_fixed_step();
    }
    if (accumulator_ < 0) accumulator_ = 0;

    time_.time_ += time_.delta_time_;
    run_starts();
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->runnable_) c->update();
    }
    run_timed();
    process_destructions();
    if (scene_load_pending_) {
        scene_load_pending_ = false;
        load_scene_now(pending_scene_);
    }
}

void World::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    application_pause(paused);
    // A listener may add listeners; those hear the next change.
    const size_t count = pause_listeners_.size();
    for (size_t i = 0; i < count; ++i) pause_listeners_[i](paused);
}

void World::application_pause(bool paused) {
    std::vector<Ref<Component>> targets;
    for (Component* c : components_)
        if (c && c->awoken_ && c->object_->active_in_hierarchy()) targets.emplace_back(c);
    for (auto& c : targets)
        if (c) c->on_application_pause(paused);
}

void World::application_quit() {
    if (quit_done_) return;
    quit_done_ = true;
    // Work already handed over (a purchase credited, an ad's reward) lands before the quit callbacks
    // save the record.
    main_thread_.drain();
    std::vector<Ref<Component>> targets;
    for (Component* c : components_)
        if (c && c->awoken_ && c->object_->active_in_hierarchy()) targets.emplace_back(c);
    for (auto& c : targets)
        if (c) c->on_application_quit();
}

}  // namespace bh
