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
    // One counter for the whole process; being atomic, it gives two threads asking at once
    // different slots.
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
    free_waiting_trees();
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

void World::seed(uint64_t s) {
    // Two separate sequences: drawing from one does not move the other. The xor with a nonzero
    // constant keeps their seeds different for the same `s`.
    random_ = std::make_unique<Random>(s);
    effects_random_ = std::make_unique<Random>(s ^ 0x5EEDEFFEC7ull);
}

// --- objects ----------------------------------------------------------------------------------

GameObject& World::create_object(std::string name, Transform* parent) {
    // A child joins its parent's scene, so something created under a persistent object is
    // persistent as well. Without a parent it goes to the current scene.
    Scene& scene = parent ? parent->game_object().scene() : *current_;
    auto obj = std::make_unique<GameObject>(*this, scene, std::move(name), next_object_id_++);
    GameObject& ref = *obj;
    ref.scene_slot_ = scene.objects_.size();
    scene.objects_.push_back(std::move(obj));
    // The local pose is left as it is, so the new object starts at its parent's origin and takes
    // on the parent's turn and scale.
    if (parent) ref.transform().set_parent(parent, false);
    return ref;
}

void World::attach_component(GameObject& o, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = &o;
    // Each list position is remembered in the component, so unlist() can blank its entries without
    // searching. compact() rewrites these numbers when entries move.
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
    // While something is being built, the callbacks wait for end_build(), so that awake() finds
    // the finished tree and not half of it.
    if (building()) {
        ref.in_build_ = true;
        build_stack_.back().push_back(&ref);
        return;
    }
    if (o.active_in_hierarchy()) {
        awake_component(ref);
        // Everything is tested again, because awake() may have switched off the object or the
        // component, or asked for its destruction.
        if (ref.object_->active_in_hierarchy() && ref.enabled_ && !ref.destroy_requested_) set_on(ref, true);
    }
}

// The lists of a build are kept for the next one: battles instantiate all the time.
void World::begin_build() {
    build_stack_.emplace_back();
    if (!spare_builds_.empty()) {
        build_stack_.back() = std::move(spare_builds_.back());
        spare_builds_.pop_back();
    }
}

void World::end_build() {
    std::vector<Component*> built = std::move(build_stack_.back());
    build_stack_.pop_back();
    std::vector<Ref<Component>> refs = std::move(spare_build_refs_);
    refs.assign(built.begin(), built.end());
    for (auto& r : refs)
        if (r) r->in_build_ = false;
    // Two passes: every creation callback of the build first, then every enable callback.
    for (auto& r : refs)
        if (r && r->object_->active_in_hierarchy()) awake_component(*r);
    for (auto& r : refs)
        if (r && r->awoken_ && r->enabled_ && r->object_->active_in_hierarchy() && !r->destroy_requested_)
            set_on(*r, true);
    refs.clear();
    spare_build_refs_ = std::move(refs);
    built.clear();
    spare_builds_.push_back(std::move(built));
}

void World::awake_component(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an activation from within awake() does not run it a second time.
    c.awoken_ = true;
    c.awake();
}

// The only place that flips on_, and it does so before the callback, so a nested request for the
// same state returns at once. Switching off ends the component's routines before on_disable()
// runs.
void World::set_on(Component& c, bool on) {
    if (c.on_ == on) return;
    c.on_ = on;
    if (on) {
        // A component switched off and on again before its first start is queued twice;
        // run_starts() passes over the second entry because started_ is set by then.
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
    // Only the flag is kept here. end_build() or the activation that first wakes the component
    // reads enabled_ and switches it on then.
    if (c.in_build_ || !c.awoken_ || c.destroy_requested_) return;
    set_on(c, enabled && c.object_->active_in_hierarchy());
}

void World::set_object_active(GameObject& o, bool active) {
    const bool was_self = o.active_self_, was_in_hierarchy = o.active_in_hierarchy_;
    o.active_self_ = active;
    // A root has no parent to hold it back, so it counts as being under an active one.
    bool parent_active =
        o.transform().parent() ? o.transform().parent()->game_object().active_in_hierarchy() : true;
    o.refresh_active(parent_active);
    // Setting the flag it already has changes nothing, and views do it every frame. Inside an
    // activation's callbacks the tree's components may not have caught up yet, so there the walk
    // runs as always.
    if (was_self == active && was_in_hierarchy == o.active_in_hierarchy_ && activations_running_ == 0) return;
    activation_changed(o);
}

// Brings the components of a whole tree into line with their objects' active state, waking those
// that become active for the first time. It relies on the active flags having been refreshed
// already.
void World::activation_changed(GameObject& root) {
    // Collect first: callbacks may reshape the tree while we walk it.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.emplace_back(g);
        auto& kids = g->transform().children();
        // Pushed in reverse so they pop in order: a root with children A and B, where A has a
        // child C, is visited as root, A, C, B.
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
            // awake() may have led to this component's removal, so the Ref is tested again before
            // use.
            if (!c) continue;
            set_on(*c, active && c->enabled_ && c->awoken_);
        }
    }
    --activations_running_;
}

GameObject& World::instantiate(const Template& t, Transform* parent) {
    return make(t, parent, nullptr, 0);
}

GameObject& World::instantiate(const Template& t, Vec3 position, float rotation_deg, Transform* parent) {
    return make(t, parent, &position, rotation_deg);
}

GameObject& World::make(const Template& t, Transform* parent, const Vec3* position, float rotation_deg) {
    if (t.pooled()) {
        auto waiting = waiting_.find(t.key());
        if (waiting != waiting_.end() && !waiting->second.empty()) {
            PooledTree* tree = waiting->second.back();
            waiting->second.pop_back();
            return take(*tree, parent, position, rotation_deg);
        }
    }
    begin_build();
    GameObject& root = create_object(t ? t.name() : "missing template", parent);
    if (t) t.build(root);
    if (t.pooled() && !unpoolable_.count(t.key())) keep_as_built(root, t);
    if (position) {
        root.transform().set_position(*position);
        root.transform().set_euler_angles({0, 0, rotation_deg});
    }
    end_build();
    return root;
}

size_t World::pooled_count(const Template& t) const {
    auto waiting = waiting_.find(t.key());
    return waiting == waiting_.end() ? 0 : waiting->second.size();
}

// --- pools ------------------------------------------------------------------------------------

// A tree just built, before its creation callbacks: its objects are the last ones of its scene and
// its components those of the build under way. A copy of each component is kept to put the tree
// back this way after each life.
void World::keep_as_built(GameObject& root, const Template& t) {
    auto& objects = root.scene_->objects_;
    const std::vector<Component*>& built = build_stack_.back();
    size_t components = 0;
    for (size_t i = root.scene_slot_; i < objects.size(); ++i) {
        if (!objects[i] || &objects[i]->transform().root() != &root.transform())
            return refuse_pool(t, "its factory made objects outside its tree");
        components += objects[i]->components_.size();
    }
    if (components != built.size()) return refuse_pool(t, "its objects have components from elsewhere");
    for (Component* c : built)
        if (!c->copier_ || &c->object_->transform().root() != &root.transform())
            return refuse_pool(t, "a component of it cannot be copied");

    auto tree = std::make_unique<PooledTree>();
    tree->key = t.key();
    tree->key_kept = t.keep_key();
    for (size_t i = root.scene_slot_; i < objects.size(); ++i) {
        GameObject& g = *objects[i];
        const Transform& tr = g.transform_;
        g.pool_ = tree.get();
        g.pool_part_ = tree->parts.size();
        PooledTree::Part& part = tree->parts.emplace_back();
        part.object = &g;
        part.name = g.name_;
        part.tag = g.tag_;
        part.layer = g.layer_;
        part.active_self = g.active_self_;
        part.active_in_hierarchy = g.active_in_hierarchy_;
        part.position = tr.local_position_;
        part.rotation = tr.local_rotation_;
        part.scale = tr.local_scale_;
        part.changed = tr.changed_;
        part.changed_below = tr.changed_below_;
        part.parent = &g == &root ? nullptr : tr.parent_;
        part.children = tr.children_;
    }
    for (Component* c : built) {
        c->pool_part_ = tree->components.size();
        tree->parts[c->object_->pool_part_].components.push_back(c->pool_part_);
        tree->components.push_back(c);
        tree->kept.push_back(c->copier_->keep(*c));
        tree->enabled.push_back(c->enabled_);
    }
    // What a departure fills, sized now so that it never allocates.
    tree->parked.reserve(tree->components.size());
    tree->staging.resize(tree->components.size());
    tree->owned.resize(tree->parts.size());
    tree->slot = trees_.size();
    trees_.push_back(std::move(tree));
}

// Said once: the template's trees are made afresh from now on.
void World::refuse_pool(const Template& t, const char* why) {
    unpoolable_.emplace(t.key(), t.keep_key());
    log_line("template \"" + t.name() + "\" is not pooled: " + why);
}

// The tree has had its disable and destroyed callbacks and left every list; its objects are in
// `owned`. Each component gets its built values back, each object its built name, place and
// children, and the parts destroyed during the life come back in their places.
void World::put_back(PooledTree& tree) {
    {
        detail::RebindRefs rebind;  // the kept copies refer to parts of this same tree
        for (size_t i = 0; i < tree.components.size(); ++i) {
            Component& c = *tree.components[i];
            c.copier_->put_back(c, *tree.kept[i]);
            c.enabled_ = tree.enabled[i] != 0;
            c.awoken_ = c.on_ = c.started_ = c.runnable_ = false;
            c.in_build_ = c.destroy_requested_ = c.invoked_ = false;
            c.routines_.clear();
            c.receivers_.clear();
        }
    }
    for (auto& part : tree.parts) {
        for (auto& c : part.object->components_) {
            if (c->pool_part_ != Component::kNoPart)
                tree.staging[c->pool_part_] = std::move(c);
            else
                c.reset();  // added during its life: not part of the template's tree
        }
        part.object->components_.clear();
    }
    for (auto& c : tree.parked) tree.staging[c->pool_part_] = std::move(c);
    tree.parked.clear();
    for (auto& part : tree.parts) {
        GameObject& g = *part.object;
        for (size_t i : part.components) g.components_.push_back(std::move(tree.staging[i]));
        ++g.components_version_;
        g.name_ = part.name;
        g.tag_ = part.tag;
        g.layer_ = part.layer;
        g.active_self_ = part.active_self;
        g.active_in_hierarchy_ = part.active_in_hierarchy;
        g.destroy_requested_ = false;
        Transform& t = g.transform_;
        t.parent_ = part.parent;
        t.children_ = part.children;
        t.local_position_ = part.position;
        t.local_rotation_ = part.rotation;
        t.local_scale_ = part.scale;
        t.changed_ = part.changed;
        t.changed_below_ = part.changed_below;
    }
    tree.waiting = true;
    waiting_[tree.key].push_back(&tree);
}

// As instantiate builds a tree: its objects numbered and listed last in creation order, its
// components in the order they were added, then the creation and enable callbacks of them all.
GameObject& World::take(PooledTree& tree, Transform* parent, const Vec3* position, float rotation_deg) {
    tree.waiting = false;
    Scene& scene = parent ? parent->game_object().scene() : *current_;
    for (size_t i = 0; i < tree.parts.size(); ++i) {
        std::unique_ptr<GameObject> o = std::move(tree.owned[i]);
        o->scene_ = &scene;
        o->id_ = next_object_id_++;
        o->scene_slot_ = scene.objects_.size();
        scene.objects_.push_back(std::move(o));
    }
    begin_build();
    for (Component* c : tree.components) {
        c->slot_ = components_.size();
        components_.push_back(c);
        if (c->has_update_) {
            c->update_slot_ = updaters_.size();
            updaters_.push_back(c);
        }
        if (c->has_fixed_update_) {
            c->fixed_slot_ = fixed_updaters_.size();
            fixed_updaters_.push_back(c);
        }
        c->in_build_ = true;
        build_stack_.back().push_back(c);
        c->renew();
    }
    GameObject& root = *tree.parts.front().object;
    if (parent) root.transform().set_parent(parent, false);
    root.refresh_active(parent ? parent->game_object().active_in_hierarchy() : true);
    if (position) {
        root.transform().set_position(*position);
        root.transform().set_euler_angles({0, 0, rotation_deg});
    }
    end_build();
    return root;
}

// The tree stops being pooled: its objects go on as ordinary ones, its parked parts are freed.
void World::unpool(PooledTree& tree) {
    for (auto& part : tree.parts) part.object->pool_ = nullptr;
    for (Component* c : tree.components) c->pool_part_ = Component::kNoPart;
    for (auto& c : tree.parked) c->life_->alive = false;
    free_tree(tree);
}

void World::free_tree(PooledTree& tree) {
    if (tree.waiting) {
        auto& list = waiting_[tree.key];
        list.erase(std::find(list.begin(), list.end(), &tree));
        for (auto& o : tree.owned) {
            for (auto& c : o->components_) c->life_->alive = false;
            o->life_->alive = false;
        }
    }
    const size_t slot = tree.slot;
    if (slot + 1 != trees_.size()) {
        trees_[slot] = std::move(trees_.back());
        trees_[slot]->slot = slot;
    }
    trees_.pop_back();
}

void World::free_waiting_trees() {
    for (size_t i = trees_.size(); i-- > 0;)
        if (trees_[i]->waiting) free_tree(*trees_[i]);
}

void World::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // The object is not marked yet: until the time comes it stays active and can be found.
        // run_timed() then calls this method again without a delay, and drops the entry if the
        // object went earlier by another way.
        delayed_destroys_.push_back({Ref<GameObject>(&object), time_.time_precise() + delay});
        return;
    }
    if (object.destroy_requested_) return;
    // Marks and queues only; the object itself lives until process_destructions(), so code running
    // later in the same frame can still use its reference. The mark makes further requests do
    // nothing.
    object.destroy_requested_ = true;
    destroy_queue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroy_requested_) return;
    component.destroy_requested_ = true;
    component_destroy_queue_.emplace_back(&component);
}

// Moves ownership out of the scene's list and leaves a null in the slot, so the other objects'
// slot numbers stay right. Null comes back if the slot does not hold this object.
std::unique_ptr<GameObject> World::take_object(GameObject& o) {
    auto& objects = o.scene_->objects_;
    if (o.scene_slot_ >= objects.size() || objects[o.scene_slot_].get() != &o) return nullptr;
    ++o.scene_->blanks_;
    return std::move(objects[o.scene_slot_]);
}

void World::dont_destroy_on_load(GameObject& object) {
    // The move takes the whole tree from its root, even when asked for a child, since a child left
    // behind would be in a different scene from its parent.
    GameObject& root = object.transform().root().game_object();
    if (&root.scene() == &persistent_) return;
    ++scene_moves_;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Only the owning pointer changes lists; the object keeps its address, so references and
        // transform links to it still hold.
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
        // The walk is not cut short by a match, so `!found` is what keeps the first one.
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
    // Blanked, not erased: walks by index may be under way in these lists, and erasing would shift
    // the entries after it and make their slot numbers wrong. The counts tell compact() when
    // closing up is worth it.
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
    // A part of a pooled tree waits for the tree's departure, to be put back with it.
    PooledTree* tree = c.pool_part_ != Component::kNoPart ? c.object_->pool_ : nullptr;
    if (tree)
        ++c.life_->life;
    else
        c.life_->alive = false;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> dying = std::move(*it);
        list.erase(it);
        ++c.object_->components_version_;
        if (tree) tree->parked.push_back(std::move(dying));
    }
}

void World::destroy_now(GameObject& root) {
    if (!root.life_->alive) return;
    // Kept between departures; a callback that destroys at once would find them taken and use its own.
    std::vector<GameObject*> tree = std::move(departing_);
    std::vector<GameObject*> stack = std::move(departing_stack_);
    tree.clear();
    stack.assign(1, &root);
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
    // A pooled tree goes back to its pool when it leaves whole; one that leaves in part (an object
    // of it destroyed alone) or with its world or scene stops being pooled.
    std::vector<PooledTree*> returning = std::move(returning_);
    returning.clear();
    for (GameObject* g : tree)
        if (g->pool_ && g->pool_->seen++ == 0) returning.push_back(g->pool_);
    std::erase_if(returning, [&](PooledTree* p) {
        const bool whole = p->seen == p->parts.size() && !tearing_down_ && !unloading_;
        p->seen = 0;
        if (!whole) unpool(*p);
        return !whole;
    });
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        const bool back = g->pool_ != nullptr;
        for (auto& c : g->components_) {
            unlist(*c);
            if (back && c->pool_part_ != Component::kNoPart)
                ++c->life_->life;
            else
                c->life_->alive = false;
        }
        if (back) {
            ++g->life_->life;
            g->pool_->owned[g->pool_part_] = take_object(*g);
        } else {
            g->life_->alive = false;
            std::unique_ptr<GameObject> owned = take_object(*g);
            owned.reset();
        }
    }
    for (PooledTree* p : returning) put_back(*p);
    departing_ = std::move(tree);
    departing_stack_ = std::move(stack);
    returning_ = std::move(returning);
}

void World::process_destructions() {
    // A destroyed callback may ask for more destruction; keep going until nothing is asked.
    // The queues trade places with spare ones, so that neither is freed and made again each frame.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        std::vector<Ref<Component>> comps = std::move(spare_component_queue_);
        comps.swap(component_destroy_queue_);
        for (auto& c : comps)
            if (c) destroy_component_now(*c);
        comps.clear();
        spare_component_queue_ = std::move(comps);
        std::vector<Ref<GameObject>> objs = std::move(spare_destroy_queue_);
        objs.swap(destroy_queue_);
        for (auto& o : objs)
            if (o) destroy_now(*o);
        objs.clear();
        spare_destroy_queue_ = std::move(objs);
    }
}

// Each list closes up only once its blanks are a fair share of it, so a frame in which a few of
// many objects go costs what they cost, not a walk over all the others.
void World::compact() {
    // Closing up moves entries, so the callback writes each one's new index back into it; a stale
    // slot would make unlist() blank a neighbour. For the same reason this must not run during a
    // walk by index over these lists.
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
    // Only a note: the load happens near the end of step_frame(), when updates are over. A second
    // request in the same frame replaces the first.
    pending_scene_ = std::move(name);
    scene_load_pending_ = true;
}

void World::unload_current_scene() {
    // The scene's trees are freed, not pooled, and so are those waiting: a pool lasts a scene.
    unloading_ = true;
    for (size_t i = 0; i < current_->objects_.size(); ++i) {
        GameObject* o = current_->objects_[i].get();
        if (o && !o->transform().parent() && o->life_->alive) destroy_now(*o);
    }
    process_destructions();
    unloading_ = false;
    free_waiting_trees();
    unpoolable_.clear();
    compact();
}

bool World::load_scene_now(const std::string& name) {
    // Looked up before anything is unloaded, so an unknown name leaves the current scene running.
    const SceneDef* def = registry_.find(name);
    if (!def) {
        log_line("no scene is called \"" + name + "\"");
        return false;
    }
    unload_current_scene();
    current_ = std::make_unique<Scene>(name);
    trace(*this, "scene", {{"name", name}});
    phases_.run(FramePhase::SceneLoad);
    // One build spans the managers and the scene's content, so no awake() of components added
    // directly to it runs until both are in place.
    begin_build();
    for (const auto& manager : def->managers) manager(*this);
    if (def->build) def->build(*this);
    end_build();
    return true;
}

// --- routines and delayed calls ---------------------------------------------------------------

RoutineHandle World::start_routine(Component& owner, Routine routine) {
    // release() hands the coroutine frame over to this method, so the refusal below has to destroy
    // it itself.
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
    // Counts as having waited in this frame, so run_timed() does not resume it again before the
    // next one.
    state->wait_frame = time_.frame_count();
    h.promise().state = state.get();
    // Listed with the world and the owner before the first resume, so that a routine which
    // disables its own owner is found by stop_routines_of().
    routines_.push_back(state);
    owner.routines_.push_back(state);
    // The body runs at once, up to its first wait, before the caller gets the handle. A routine
    // that never waits is already finished when this returns.
    resume_routine(*state);
    return RoutineHandle(state);
}

void World::resume_routine(RoutineState& s) {
    // While this is set, a stop request is only noted. Destroying a coroutine that is executing is
    // undefined, so the frame is freed below, once control has come back.
    s.running = true;
    // The wait just served is forgotten. A routine that suspends without setting a new one stays
    // at None, which run_timed() never treats as ready.
    s.wait = WaitKind::None;
    s.handle.resume();
    s.running = false;
    if (s.stop_requested || s.handle.done()) finish_routine(s);
}

void World::finish_routine(RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    // The frame and the condition go now, along with what they hold, but the state stays in both
    // lists until compact(). That keeps loops over those lists valid while routines end.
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
        // Due calls are moved out first and made afterwards, because a receiver may call invoke()
        // or cancel_invoke() and so change delayed_calls_ in the middle of the erase.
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
                // Only queues the object and runs no callback, so the list being erased from does
                // not change here. The object goes in the process_destructions() that follows in
                // this frame.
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
        // Resuming may start routines and make the vector reallocate. The reference survives that
        // because the vector holds shared pointers, not the states themselves.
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
                // A missing condition counts as met, so the routine goes on instead of waiting for
                // good.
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
        // One that is off is dropped from the queue without being started; set_on() queues it
        // again when it comes back on.
        if (!c || c->started_ || !c->on_) continue;
        c->started_ = true;
        c->refresh_runnable();
        c->start();
    }
    pending_start_.clear();
}

void World::run_fixed_step() {
    // Also done before each fixed step, so a component enabled by the step before gets its start()
    // ahead of its first fixed_update().
    run_starts();
    time_.in_fixed_step_ = true;
    // Components added during the loop lie beyond this count and wait for the next step; removed
    // ones are null and passed over.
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
    // Collected first, since a callback may add or remove components. Disabled components are told
    // too, as long as they have woken and their object is active.
    std::vector<Ref<Component>> targets;
    for (Component* c : components_)
        if (c && c->awoken_ && c->object_->active_in_hierarchy()) targets.emplace_back(c);
    for (auto& c : targets)
        if (c) c->on_application_pause(paused);
}

void World::application_quit() {
    if (quit_done_) return;
    // Set before the callbacks, so asking to quit again from within one does nothing.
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
