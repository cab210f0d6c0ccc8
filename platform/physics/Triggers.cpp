// Triggers live beside Box2D rather than in it. In a crowded battle nearly every pair Box2D's broad
// phase found was one the layer matrix refuses (monster triggers with each other and with feet,
// arrows with arrows), and every walker set in place asked for that search again whenever it left
// its margin: those refusals were most of the physics step. Here each layer has a tree of its own,
// so a trigger looks only among the layers it may touch, and solid colliders are looked up in
// Box2D's own tree.
//
// The contacts are the ones Box2D would report, step for step: at the start of a step a pair
// touches when their shapes overlap by Box2D's own test at the bodies' poses, a pair of two resting
// or static bodies keeps whatever it had, and a pair the matrix no longer allows ends. Box2D also
// counts a trigger's area in its body's mass, so the mass is worked out here as Box2D would with
// the triggers among the fixtures.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace bh {

namespace {

// b2TestOverlap counts shapes nearer than ten epsilons as touching; a search box this much wider
// than a shape's own cannot miss such a pair.
constexpr float kNear = 1e-4f;
// Room a trigger's proxy is given around its shape, beyond the tree's own: a walker set in place
// a step at a time then moves its proxy once in some fifteen to forty steps rather than every few.
constexpr float kRoom = 0.4f;

bool active(const b2Body* b) {
    return b->IsAwake() && b->GetType() != b2_staticBody;
}

const b2Shape* shape_of(const detail::ColliderState& st) {
    return st.is_trigger() ? st.shape : st.fixture->GetShape();
}

// Box2D's own test of a trigger contact.
bool overlap(const detail::ColliderState& a, const detail::ColliderState& b) {
    return b2TestOverlap(shape_of(a), 0, shape_of(b), 0, a.body()->GetTransform(), b.body()->GetTransform());
}

b2AABB widened(b2AABB box, float by = kNear) {
    box.lowerBound -= b2Vec2(by, by);
    box.upperBound += b2Vec2(by, by);
    return box;
}

bool boxes_meet(const b2AABB& a, const b2AABB& b) {
    return b2TestOverlap(widened(a), b);
}

bool same_pose(const b2Transform& a, const b2Transform& b) {
    return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c;
}

template <class F>
void for_each_bit(uint64_t bits, F&& f) {
    while (bits) {
        const int i = __builtin_ctzll(bits);
        bits &= bits - 1;
        f(i);
    }
}

}  // namespace

uint64_t PhysicsWorld::Impl::meets(int tree) const {
    constexpr uint64_t unlayered = uint64_t{1} << kLayerCount;
    if (tree == kLayerCount) return unlayered | 0xFFFFFFFFull;
    return unlayered | matrix[static_cast<size_t>(tree)];
}

bool PhysicsWorld::Impl::may_touch(const Collider& a, const Collider& b) const {
    const auto &sa = *a.state_, &sb = *b.state_;
    const b2Body* ba = sa.body();
    const b2Body* bb = sb.body();
    // As Box2D pairs fixtures: never on one body, and at least one of the two dynamic.
    if (ba == bb || (ba->GetType() != b2_dynamicBody && bb->GetType() != b2_dynamicBody)) return false;
    const int la = sa.layer, lb = sb.layer;
    if (la < 0 || la >= kLayerCount || lb < 0 || lb >= kLayerCount) return true;
    return (matrix[static_cast<size_t>(la)] >> lb) & 1u;
}

void PhysicsWorld::Impl::add_trigger(Collider& c, b2Body* body) {
    auto& st = *c.state_;
    st.trigger_body = body;
    st.tree = tree_of(st.layer);
    st.placed = body->GetTransform();
    st.shape->ComputeAABB(&st.bounds, st.placed, 0);
    st.proxy = trigger_trees[static_cast<size_t>(st.tree)].CreateProxy(widened(st.bounds, kRoom), &c);
    ++triggers_in[static_cast<size_t>(st.tree)];
    st.trigger_slot = triggers.size();
    triggers.push_back(&c);
}

void PhysicsWorld::Impl::remove_trigger(Collider& c) {
    auto& st = *c.state_;
    trigger_trees[static_cast<size_t>(st.tree)].DestroyProxy(st.proxy);
    --triggers_in[static_cast<size_t>(st.tree)];
    st.proxy = -1;
    Collider* last = triggers.back();
    triggers[st.trigger_slot] = last;
    last->state_->trigger_slot = st.trigger_slot;
    triggers.pop_back();
}

void PhysicsWorld::Impl::move_trigger_to(Collider& c, int layer) {
    auto& st = *c.state_;
    const int to = tree_of(layer);
    if (to == st.tree) return;
    trigger_trees[static_cast<size_t>(st.tree)].DestroyProxy(st.proxy);
    --triggers_in[static_cast<size_t>(st.tree)];
    st.tree = to;
    st.proxy = trigger_trees[static_cast<size_t>(to)].CreateProxy(widened(st.bounds, kRoom), &c);
    ++triggers_in[static_cast<size_t>(to)];
}

// A collider leaving the world takes its trigger contacts with it, as Box2D's would go with its
// fixture; what the game hears of that is end_pairs_of's business.
void PhysicsWorld::Impl::forget_contacts(Collider& c) {
    auto& own = c.state_->touching;
    if (own.empty()) return;
    for (Collider* other : own) std::erase(other->state_->touching, &c);
    own.clear();
    std::erase_if(trigger_contacts, [&](const auto& p) { return p.first == &c || p.second == &c; });
}

void PhysicsWorld::Impl::forget_contacts(Rigidbody2D& rb) {
    for (Collider* c : rb.state_->fixtures) forget_contacts(*c);
}

void PhysicsWorld::Impl::push_event(Event::Kind kind, Collider& x, Collider& y) {
    Event e{};
    e.kind = kind;
    e.trigger = true;
    if (y.serial() < x.serial())
        file(e, y, x);
    else
        file(e, x, y);
}

// A pair met by a search: `t` is a trigger; `other` is what its search found, or, when
// `from_solid`, the moving solid collider whose search found `t`. Each pair is taken up by one
// search only: a moving trigger's own, the older one's of two moving triggers.
void PhysicsWorld::Impl::consider(Collider& t, Collider& other, bool from_solid) {
    if (&t == &other) return;
    const auto& so = *other.state_;
    if (from_solid) {
        if (active(t.state_->trigger_body)) return;
    } else if (so.is_trigger() && active(so.trigger_body) && other.serial() < t.serial()) {
        return;
    }
    if (!may_touch(t, other)) return;
    auto& touching = t.state_->touching;
    if (std::find(touching.begin(), touching.end(), &other) != touching.end()) return;
    const b2AABB& other_box = so.is_trigger() ? so.bounds : so.fixture->GetAABB(0);
    if (!boxes_meet(t.state_->bounds, other_box) || !overlap(*t.state_, so)) return;
    touching.push_back(&other);
    other.state_->touching.push_back(&t);
    trigger_contacts.emplace_back(&t, &other);
    push_event(Event::Kind::Begin, t, other);
}

// The trigger contacts of this step, at the poses the step starts from.
void PhysicsWorld::Impl::sense() {
    // Those under way first: a pair the matrix no longer allows ends; one of two resting bodies
    // keeps what it had; the rest touch while their shapes overlap.
    size_t kept = 0;
    for (size_t i = 0; i < trigger_contacts.size(); ++i) {
        auto [a, b] = trigger_contacts[i];
        bool on = may_touch(*a, *b);
        if (on && (active(a->state_->body()) || active(b->state_->body())))
            on = overlap(*a->state_, *b->state_);
        if (on) {
            trigger_contacts[kept++] = trigger_contacts[i];
            continue;
        }
        std::erase(a->state_->touching, b);
        std::erase(b->state_->touching, a);
        push_event(Event::Kind::End, *a, *b);
    }
    trigger_contacts.resize(kept);

    // Every trigger's box where its body now stands, and its proxy around it, before anything
    // searches the trees.
    for (Collider* c : triggers) {
        auto& st = *c->state_;
        const b2Transform& xf = st.trigger_body->GetTransform();
        if (same_pose(xf, st.placed)) continue;
        st.shape->ComputeAABB(&st.bounds, xf, 0);
        b2DynamicTree& tree = trigger_trees[static_cast<size_t>(st.tree)];
        if (!tree.GetFatAABB(st.proxy).Contains(st.bounds))
            tree.MoveProxy(st.proxy, widened(st.bounds, kRoom), xf.p - st.placed.p);
        st.placed = xf;
    }

    uint64_t with_triggers = 0, with_solids = 0;
    for (int i = 0; i < kTrees; ++i) {
        if (triggers_in[static_cast<size_t>(i)] > 0) with_triggers |= uint64_t{1} << i;
        if (solids_in[static_cast<size_t>(i)] > 0) with_solids |= uint64_t{1} << i;
    }
    if (!with_triggers) return;

    struct TreeSearch {
        Impl* impl;
        const b2DynamicTree* tree;
        Collider* from;
        bool from_solid;
        bool QueryCallback(int32 proxy) {
            auto* found = static_cast<Collider*>(tree->GetUserData(proxy));
            if (from_solid)
                impl->consider(*found, *from, true);
            else
                impl->consider(*from, *found, false);
            return true;
        }
    };
    struct SolidSearch final : b2QueryCallback {
        Impl* impl = nullptr;
        Collider* from = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            impl->consider(*from, *reinterpret_cast<Collider*>(f->GetUserData().pointer), false);
            return true;
        }
    } solid_search;
    solid_search.impl = this;

    // Moving triggers search the triggers and the solid colliders they may touch.
    for (Collider* c : triggers) {
        auto& st = *c->state_;
        if (!active(st.trigger_body)) continue;
        const uint64_t meet = meets(st.tree);
        const b2AABB box = widened(st.bounds);
        for_each_bit(meet & with_triggers, [&](int i) {
            const b2DynamicTree& tree = trigger_trees[static_cast<size_t>(i)];
            TreeSearch search{this, &tree, c, false};
            tree.Query(&search, box);
        });
        if (meet & with_solids) {
            solid_search.from = c;
            b2.QueryAABB(&solid_search, box);
        }
    }

    // Moving solid colliders search for the resting triggers they may touch.
    uint64_t solids_meeting = 0;
    for_each_bit(with_solids, [&](int i) {
        if (meets(i) & with_triggers) solids_meeting |= uint64_t{1} << i;
    });
    if (!solids_meeting) return;
    for (Rigidbody2D* rb : bodies) {
        if (!rb || !active(rb->state_->body)) continue;
        for (Collider* c : rb->state_->fixtures) {
            auto& st = *c->state_;
            if (st.is_trigger() || !((solids_meeting >> tree_of(st.layer)) & 1u)) continue;
            const b2AABB box = widened(st.fixture->GetAABB(0));
            for_each_bit(meets(tree_of(st.layer)) & with_triggers, [&](int i) {
                const b2DynamicTree& tree = trigger_trees[static_cast<size_t>(i)];
                TreeSearch search{this, &tree, c, true};
                tree.Query(&search, box);
            });
        }
    }
}

// ResetMassData as Box2D would work it with the triggers among the body's fixtures: the same sums
// in the same order (its fixture list runs from the last attached), put on the body in one piece.
void PhysicsWorld::Impl::reset_mass(Rigidbody2D& rb) {
    auto& st = *rb.state_;
    b2Body& b = *st.body;
    if (st.triggers == 0 || b.GetType() != b2_dynamicBody) {
        b.ResetMassData();
        return;
    }
    float mass = 0, inertia = 0;
    b2Vec2 centre = b2Vec2_zero;
    for (auto it = st.fixtures.rbegin(); it != st.fixtures.rend(); ++it) {
        const auto& cs = *(*it)->state_;
        b2MassData m;
        if (cs.is_trigger())
            cs.shape->ComputeMass(&m, 1.0f);
        else
            cs.fixture->GetMassData(&m);
        mass += m.mass;
        centre += m.mass * m.center;
        inertia += m.I;
    }
    if (mass <= 0) {
        b.ResetMassData();
        return;
    }
    const float inv_mass = 1.0f / mass;
    centre *= inv_mass;
    // SetMassData takes the inertia about the origin and centres it just as ResetMassData does.
    b2MassData md;
    md.mass = mass;
    md.center = centre;
    md.I = inertia > 0 && !b.IsFixedRotation() ? inertia : 0;
    b.SetMassData(&md);
}

}  // namespace bh
