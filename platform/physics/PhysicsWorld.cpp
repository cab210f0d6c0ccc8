#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/core/ClosingUp.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace bh {

namespace {

constexpr float kMinExtent = 0.005f;  // Box2D refuses degenerate shapes

b2BodyType to_b2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

Collider* collider_of(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A fixture carries its collider's layer in its filter data, which only Box2D's default contact
// filter reads and this world has a filter of its own: the pair test, run for every pair the broad
// phase finds, then reads nothing beyond the two fixtures. The group holds the layer plus one, so
// Box2D's default of 0 (and a layer the matrix cannot hold) reads as no layer.
b2Filter layer_filter(int layer) {
    b2Filter f;
    f.groupIndex =
        layer >= 0 && layer < PhysicsWorld::kLayerCount ? static_cast<int16_t>(layer + 1) : int16_t{0};
    return f;
}

int layer_of(const b2Fixture* f) {
    return f->GetFilterData().groupIndex - 1;
}

}  // namespace

// Calls f on every active component of the collider's object; a destroyed or inactive object hears
// nothing. The components are taken down first, since a callback may add or remove some; the lists
// they go in are kept for the next contact, one per level of callbacks that deliver again.
template <class F>
void PhysicsWorld::Impl::deliver(Collider& own, F&& f) {
    GameObject& g = own.game_object();
    if (!g.active_in_hierarchy() || g.destroy_requested()) return;
    if (delivering == snapshots.size()) snapshots.emplace_back();
    std::vector<Ref<Component>>& targets = snapshots[delivering++];
    targets.clear();
    for (auto& c : g.components()) targets.emplace_back(c.get());
    auto object = Ref<GameObject>(&g);
    for (auto& t : targets) {
        if (!object || !object->active_in_hierarchy() || object->destroy_requested()) break;
        if (t && t->is_active_and_enabled()) f(*t);
    }
    targets.clear();
    --delivering;
}

// --- the service ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, const PhysicsWorldDef& def)
    : impl_(std::make_unique<Impl>(world, def)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->b2.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vec2 g) {
    impl_->b2.SetGravity({g.x, g.y});
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        log_line("layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                 " refused: layers run from 0 to 31");
        return;
    }
    auto set = [&](int row, int col) {
        uint32_t bit = 1u << col;
        impl_->matrix[static_cast<size_t>(row)] = collide ? (impl_->matrix[static_cast<size_t>(row)] | bit)
                                                          : (impl_->matrix[static_cast<size_t>(row)] & ~bit);
    };
    set(a, b);
    set(b, a);
    impl_->refilter_all = true;
}

void PhysicsWorld::reset_layer_collisions() {
    impl_->matrix.fill(0xFFFFFFFFu);
    impl_->refilter_all = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    // Layers the matrix cannot hold collide with everything rather than silently with nothing.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (impl_->matrix[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0) return;
    impl_->close_gaps();
    impl_->sync_in(dt);
    impl_->sense();
    impl_->in_step = true;
    impl_->b2.Step(dt, impl_->def.velocity_iterations, impl_->def.position_iterations);
    impl_->in_step = false;
    impl_->sync_out(dt);
    impl_->dispatch();
}

uint64_t PhysicsWorld::hand_turn_count() const {
    return impl_->hand_turns;
}

int PhysicsWorld::body_count() const {
    return impl_->live_bodies;
}

int PhysicsWorld::collider_count() const {
    return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                          [](Collider* c) { return c && c->in_world(); }));
}

PhysicsWorld& install_physics(World& world, const PhysicsWorldDef& def) {
    PhysicsWorld& physics = world.set_service(std::make_shared<PhysicsWorld>(world, def));
    PhysicsWorld* p = &physics;  // the service lives as long as the world that runs the phase
    World* w = &world;
    // Inside a fixed step the scaled frame time is the scaled fixed step.
    world.phases().add(FramePhase::Physics, "physics", [p, w] { p->step(w->time().delta_time()); });
    // Each screen sets its own matrix; nothing carries over from the last one.
    world.phases().add(FramePhase::SceneLoad, "collision matrix", [p] { p->reset_layer_collisions(); });
    return physics;
}

// --- bodies and colliders joining and leaving -------------------------------------------------

PhysicsWorld::Impl::Impl(World& w, const PhysicsWorldDef& d)
    : world(&w), def(d), b2(b2Vec2(d.gravity.x, d.gravity.y)) {
    matrix.fill(0xFFFFFFFFu);
    b2.SetContactListener(this);
    b2.SetContactFilter(this);
}

PhysicsWorld::Impl::~Impl() {
    // Components that outlive the physics world must not reach into it.
    for (Rigidbody2D* rb : bodies)
        if (rb) *rb->state_ = {};
    for (Collider* c : colliders)
        if (c) c->state_->forget_world();
}

void PhysicsWorld::Impl::close_gaps() {
    auto close = [](auto& list, int live) {
        if (!worth_closing_up(list.size() - static_cast<size_t>(live), list.size())) return;
        close_up(list, [](auto* item, size_t, size_t to) { item->state_->slot = to; });
    };
    close(bodies, live_bodies);
    close(colliders, live_colliders);
}

// Contacts begin and end all through a battle; the nodes of ended pairs are kept and filled again,
// so a steady battle allocates none.
void PhysicsWorld::Impl::add_pair(const Key& key, Pair pair) {
    if (spare_pairs.empty()) {
        pairs[key] = std::move(pair);
    } else {
        auto node = std::move(spare_pairs.back());
        spare_pairs.pop_back();
        node.key() = key;
        node.mapped() = std::move(pair);
        pairs.insert(std::move(node));
    }
    const Key turned{key.second, key.first};
    if (spare_keys.empty()) {
        pairs_by_second.insert(turned);
    } else {
        auto node = std::move(spare_keys.back());
        spare_keys.pop_back();
        node.value() = turned;
        pairs_by_second.insert(std::move(node));
    }
}

void PhysicsWorld::Impl::erase_pair(std::map<Key, Pair>::iterator it) {
    spare_keys.push_back(pairs_by_second.extract({it->first.second, it->first.first}));
    auto node = pairs.extract(it);
    node.mapped() = Pair{};  // lets go of its colliders
    spare_pairs.push_back(std::move(node));
}

void PhysicsWorld::Impl::add_body(Rigidbody2D& rb) {
    auto& st = *rb.state_;
    if (st.body) return;
    Vec3 p = rb.transform().position();
    float rot = rb.transform().rotation_degrees();
    b2BodyDef bd;
    bd.type = to_b2(rb.def_.type);
    bd.position.Set(p.x, p.y);
    bd.angle = rot * kDeg2Rad;
    bd.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    bd.angularVelocity = rb.angular_velocity_ * kDeg2Rad;
    bd.gravityScale = rb.def_.gravity_scale;
    bd.linearDamping = rb.def_.linear_damping;
    bd.angularDamping = rb.def_.angular_damping;
    bd.fixedRotation = rb.def_.fixed_rotation;
    bd.bullet = rb.def_.bullet;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    st.world = this;
    st.body = b2.CreateBody(&bd);
    st.written_position = p.xy();
    st.written_rotation = rot;
    refresh_mass(rb);
    if (rb.pending_force_ != Vec2{})
        st.body->ApplyForceToCenter({rb.pending_force_.x, rb.pending_force_.y}, true);
    st.force = rb.pending_force_;
    if (rb.pending_impulse_ != Vec2{})
        st.body->ApplyLinearImpulseToCenter({rb.pending_impulse_.x, rb.pending_impulse_.y}, true);
    rb.pending_force_ = rb.pending_impulse_ = {};
    st.slot = bodies.size();
    bodies.push_back(&rb);
    ++live_bodies;
    ++body_changes;
}

void PhysicsWorld::Impl::remove_body(Rigidbody2D& rb) {
    auto& st = *rb.state_;
    if (!st.body) return;
    b2Vec2 v = st.body->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angular_velocity_ = st.body->GetAngularVelocity() * kRad2Deg;
    // The lists are kept from one departure to the next, so that a body leaves without a heap block.
    std::vector<Pair> exits = std::move(spare_exits);
    exits.clear();
    // In enable order, as the exits would come from a walk over every collider.
    std::vector<Collider*> attached = std::move(spare_attached);
    attached.assign(st.fixtures.begin(), st.fixtures.end());
    std::sort(attached.begin(), attached.end(),
              [](Collider* a, Collider* b) { return a->state_->slot < b->state_->slot; });
    for (Collider* c : attached) detach(*c, exits);
    spare_attached = std::move(attached);
    b2.DestroyBody(st.body);
    st.body = nullptr;
    st.world = nullptr;
    bodies[st.slot] = nullptr;
    --live_bodies;
    ++body_changes;
    deliver_exits(exits);
    exits.clear();
    spare_exits = std::move(exits);
}

void PhysicsWorld::Impl::add_collider(Collider& c) {
    c.state_->world = this;
    c.state_->dirty = true;
    c.state_->slot = colliders.size();
    colliders.push_back(&c);
    ++live_colliders;
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
    std::vector<Pair> exits = std::move(spare_exits);
    exits.clear();
    detach(c, exits);
    c.state_->world = nullptr;
    colliders[c.state_->slot] = nullptr;
    --live_colliders;
    deliver_exits(exits);
    exits.clear();
    spare_exits = std::move(exits);
}

Rigidbody2D* PhysicsWorld::Impl::nearest_body(Collider& c) const {
    // Every collider asks at every step; Rigidbody2D is final, so this is no type query.
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->game_object().get_component<Rigidbody2D>(); rb && rb->state_->body) return rb;
    return nullptr;
}

// nearest_body without the search, while nothing it depends on has changed: each step asks it of
// every collider, and the search looks through every component of every object above.
Rigidbody2D* PhysicsWorld::Impl::body_above(Collider& c) {
    auto& st = *c.state_;
    if (st.found_at == body_changes) {
        const Transform* t = &c.transform();
        size_t i = 0;
        while (t && i < st.found_path.size() && t == st.found_path[i]) {
            t = t->parent();
            ++i;
        }
        const bool same_path = i == st.found_path.size() && (st.found_body || !t);
        if (same_path) return st.found_body;
    }
    Rigidbody2D* rb = nearest_body(c);
    st.found_body = rb;
    st.found_at = body_changes;
    st.found_path.clear();
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        st.found_path.push_back(t);
        if (rb && t == &rb->transform()) break;
    }
    return rb;
}

void PhysicsWorld::Impl::attach(Collider& c, Rigidbody2D* owner) {
    auto& st = *c.state_;
    Vec3 scale = c.transform().lossy_scale();
    Vec2 offset{c.offset().x * scale.x, c.offset().y * scale.y};
    Vec3 cp = c.transform().position();
    float crot = c.transform().rotation_degrees();
    b2Body* body = nullptr;
    Vec2 center = offset;
    float angle = 0;
    if (owner) {
        body = owner->state_->body;
        if (&owner->game_object() != &c.game_object()) {
            // A child collider sits on its parent's body at its pose relative to that body.
            Vec3 bp = owner->transform().position();
            float brot = owner->transform().rotation_degrees();
            Vec2 world_center = cp.xy() + rotate_deg(offset, crot);
            center = rotate_deg(world_center - bp.xy(), -brot);
            angle = (crot - brot) * kDeg2Rad;
        }
    } else {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position.Set(cp.x, cp.y);
        bd.angle = crot * kDeg2Rad;
        st.own_static = b2.CreateBody(&bd);
        st.written_position = cp.xy();
        st.written_rotation = crot;
        body = st.own_static;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    const ColliderShape& shape = c.shape();
    if (shape.kind == ColliderShape::Kind::Box) {
        float hx = std::max(std::fabs(shape.size.x * scale.x) * 0.5f, kMinExtent);
        float hy = std::max(std::fabs(shape.size.y * scale.y) * 0.5f, kMinExtent);
        box.SetAsBox(hx, hy, {center.x, center.y}, angle);
        fd.shape = &box;
    } else {
        circle.m_p.Set(center.x, center.y);
        circle.m_radius =
            std::max(std::fabs(shape.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinExtent);
        fd.shape = &circle;
    }
    st.layer = c.game_object().layer();
    if (c.is_trigger()) {
        // Kept out of Box2D, whose broad phase would pair it with every crowded neighbour only for
        // the filter to refuse them; the world's own trees look only where its layer may touch.
        if (fd.shape == &box) {
            st.box = box;
            st.shape = &st.box;
        } else {
            st.circle = circle;
            st.shape = &st.circle;
        }
        add_trigger(c, body);
        if (owner) ++owner->state_->triggers;
    } else {
        fd.density = 1.0f;  // the body's mass is set on it directly; density only spreads it
        fd.friction = c.friction();
        fd.restitution = c.bounciness();
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        fd.filter = layer_filter(st.layer);
        st.fixture = body->CreateFixture(&fd);
        count_solid(st.layer, 1);
    }
    st.owner = owner;
    if (owner) owner->state_->fixtures.push_back(&c);
    st.generation++;
    st.dirty = false;
    if (owner) owner->state_->mass_dirty = true;
}

void PhysicsWorld::Impl::detach(Collider& c, std::vector<Pair>& exits) {
    auto& st = *c.state_;
    if (!st.attached()) return;
    end_pairs_of(c, exits);
    forget_contacts(c);
    const bool trigger = st.is_trigger();
    if (trigger)
        remove_trigger(c);
    else
        count_solid(st.layer, -1);
    // Box2D reports the ended contacts from inside these calls; the listener ignores them outside a
    // step, since the pairs were already ended above.
    if (st.own_static) {
        b2.DestroyBody(st.own_static);
    } else {
        if (st.fixture) st.fixture->GetBody()->DestroyFixture(st.fixture);
        if (st.owner) {
            st.owner->state_->mass_dirty = true;
            std::erase(st.owner->state_->fixtures, &c);
            if (trigger) --st.owner->state_->triggers;
        }
    }
    st.trigger_body = nullptr;
    st.shape = nullptr;
    st.fixture = nullptr;
    st.own_static = nullptr;
    st.owner = nullptr;
    st.dirty = true;
}

void PhysicsWorld::Impl::end_pairs_of(Collider& c, std::vector<Pair>& exits) {
    // In key order: the pairs where c is the younger side have the lower keys, then those where
    // it is the older one.
    const uint64_t s = c.serial();
    std::vector<Key> keys = std::move(spare_key_list);
    keys.clear();
    for (auto it = pairs_by_second.lower_bound({s, 0}); it != pairs_by_second.end() && it->first == s; ++it)
        keys.push_back({it->second, s});
    for (auto it = pairs.lower_bound({s, 0}); it != pairs.end() && it->first.first == s; ++it)
        keys.push_back(it->first);
    for (const Key& k : keys) {
        auto it = pairs.find(k);
        if (it->second.trigger) exits.push_back(it->second);
        erase_pair(it);
    }
    spare_key_list = std::move(keys);
}

void PhysicsWorld::Impl::refresh_mass(Rigidbody2D& rb) {
    auto& st = *rb.state_;
    st.mass_dirty = false;
    st.turn.centre_known = false;  // a new mass puts the centre back on the body's pose
    if (!st.body || st.body->GetType() != b2_dynamicBody) return;
    reset_mass(rb);
    b2MassData md;
    st.body->GetMassData(&md);
    // Box2D derives mass from shape areas; the game authors a mass, so scale to it.
    bool has_area = !st.fixtures.empty() && md.mass > 0 && md.I > 0;
    if (has_area) {
        md.I *= rb.def_.mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = rb.def_.mass;
    st.body->SetMassData(&md);
}

// --- the step ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::sync_in(float dt) {
    for (Rigidbody2D* rb : bodies) {
        if (!rb) continue;
        auto& st = *rb->state_;
        Vec2 p = rb->transform().position().xy();
        float rot = rb->transform().rotation_degrees();
        if (p != st.written_position || rot != st.written_rotation) {
            st.body->SetTransform({p.x, p.y}, rot * kDeg2Rad);
            st.body->SetAwake(true);
            st.written_position = p;
            st.written_rotation = rot;
            st.turn.centre_known = false;
        }
    }
    std::vector<Pair> exits;
    for (Collider* c : colliders) {
        if (!c) continue;
        auto& st = *c->state_;
        Rigidbody2D* owner = body_above(*c);
        if (st.attached() && (st.dirty || owner != st.owner)) detach(*c, exits);
        if (!st.attached()) {
            attach(*c, owner);
            continue;
        }
        if (st.own_static) {
            Vec2 p = c->transform().position().xy();
            float rot = c->transform().rotation_degrees();
            if (p != st.written_position || rot != st.written_rotation) {
                st.own_static->SetTransform({p.x, p.y}, rot * kDeg2Rad);
                st.written_position = p;
                st.written_rotation = rot;
            }
        }
        int layer = c->game_object().layer();
        if (layer != st.layer || refilter_all) {
            if (st.is_trigger()) {
                if (layer != st.layer) move_trigger_to(*c, layer);  // the next look goes by the matrix
            } else {
                count_solid(st.layer, -1);
                count_solid(layer, 1);
                st.fixture->SetFilterData(layer_filter(layer));  // and looks again for its pairs
            }
            st.layer = layer;
        }
    }
    refilter_all = false;
    for (Rigidbody2D* rb : bodies)
        if (rb && rb->state_->mass_dirty) refresh_mass(*rb);
    for (Rigidbody2D* rb : bodies)
        if (rb && rb->def_.faces_velocity) start_turn(*rb, dt);
    deliver_exits(exits);
}

void PhysicsWorld::Impl::sync_out(float dt) {
    for (Rigidbody2D* rb : bodies) {
        if (!rb) continue;
        auto& st = *rb->state_;
        st.force = {};  // Box2D clears what was pushed after every step
        if (st.body->GetType() == b2_staticBody || !st.body->IsAwake()) continue;
        const bool faces = rb->def_.faces_velocity && st.body->GetType() == b2_dynamicBody;
        const float deg = faces ? end_turn(*rb, dt) : st.body->GetAngle() * kRad2Deg;
        b2Vec2 p = st.body->GetPosition();
        Transform& t = rb->transform();
        t.set_position({p.x, p.y, t.position().z});
        t.set_euler_angles({0, 0, deg});
        // Keep what the transform reads back, so float round trips through parents are no "move".
        st.written_position = t.position().xy();
        st.written_rotation = t.rotation_degrees();
    }
}

void PhysicsWorld::Impl::record(b2Contact* contact, Event::Kind kind) {
    if (!in_step) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = collider_of(fa);
    Collider* cb = collider_of(fb);
    if (!ca || !cb) return;
    Event e{};
    e.kind = kind;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    bool swap = cb->serial() < ca->serial();
    if (kind == Event::Kind::Begin && !e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 point = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);
        e.point = {point.x, point.y};
        e.normal = {wm.normal.x, wm.normal.y};  // from fixture A toward fixture B
        e.velocity_a = {va.x, va.y};
        e.velocity_b = {vb.x, vb.y};
        if (swap) {
            e.normal = -e.normal;
            std::swap(e.velocity_a, e.velocity_b);
        }
    }
    if (swap) std::swap(ca, cb);
    file(e, *ca, *cb);
}

void PhysicsWorld::Impl::file(Event& e, Collider& a, Collider& b) {
    e.a = &a;
    e.b = &b;
    e.gen_a = a.state_->generation;
    e.gen_b = b.state_->generation;
    e.key = {a.serial(), b.serial()};
    e.order = static_cast<uint32_t>(events.size());
    events.push_back(e);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    record(contact, Event::Kind::Begin);
}
void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    record(contact, Event::Kind::End);
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // A fixture without a layer collides with everything rather than silently with nothing.
    const int la = layer_of(fa), lb = layer_of(fb);
    if (la < 0 || lb < 0) return true;
    return (matrix[static_cast<size_t>(la)] >> lb) & 1u;
}

// --- contact callbacks ------------------------------------------------------------------------

bool PhysicsWorld::Impl::current(const Ref<Collider>& c, uint32_t generation) {
    return c && c->state_->attached() && c->state_->generation == generation;
}

void PhysicsWorld::Impl::dispatch() {
    if (events.empty()) return;
    // The two lists trade places, so each keeps its room for the next step (a step run from a
    // contact callback uses a list of its own).
    std::vector<Event> nested;
    std::vector<Event>& batch = in_dispatch ? nested : dispatching;
    batch.swap(events);
    events.clear();
    const bool outer = !in_dispatch;
    in_dispatch = true;
    // Box2D's own order follows its broad-phase; the game sees creation order instead, and events of
    // one pair keep the order they came in.
    std::sort(batch.begin(), batch.end(), [](const Event& x, const Event& y) {
        return std::tie(x.key, x.order) < std::tie(y.key, y.order);
    });
    for (Event& e : batch) {
        if (e.kind == Event::Kind::End) {
            auto it = pairs.find(e.key);
            if (it == pairs.end()) continue;
            Pair p = it->second;
            erase_pair(it);
            if (p.trigger) deliver_exit(p);
            continue;
        }
        if (!current(e.a, e.gen_a) || !current(e.b, e.gen_b) || pairs.count(e.key)) continue;
        add_pair(e.key, Pair{e.a, e.b, e.trigger, false, false});
        // Each side hears the begin only while the pair still stands: a callback on the first
        // side may already have ended it.
        for (int side = 0; side < 2; ++side) {
            auto it = pairs.find(e.key);
            if (it == pairs.end() || !e.a || !e.b) break;
            (side == 0 ? it->second.entered_a : it->second.entered_b) = true;
            Collider& own = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            if (e.trigger) {
                deliver(own, [&](Component& c) { c.on_trigger_enter(other); });
            } else {
                Collision col;
                col.collider = &other;
                col.own_collider = &own;
                col.point = e.point;
                col.normal = side == 0 ? e.normal : -e.normal;
                col.relative_velocity = side == 0 ? e.velocity_b - e.velocity_a : e.velocity_a - e.velocity_b;
                deliver(own, [&](Component& c) { c.on_collision_enter(col); });
            }
        }
    }
    if (outer) in_dispatch = false;
}

void PhysicsWorld::Impl::deliver_exits(const std::vector<Pair>& exits) {
    for (const Pair& p : exits) deliver_exit(p);
}

void PhysicsWorld::Impl::deliver_exit(const Pair& p) {
    if (world->tearing_down()) return;  // the application is ending: nobody is left to care
    if (p.entered_a && p.a && p.b) deliver(*p.a, [&](Component& c) { c.on_trigger_exit(*p.b); });
    if (p.entered_b && p.a && p.b) deliver(*p.b, [&](Component& c) { c.on_trigger_exit(*p.a); });
}

}  // namespace bh
