#pragma once
// Box2D stays behind this header, which only platform/physics sources include.
#include <box2d/box2d.h>

#include <array>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

namespace detail {

struct BodyState {
    PhysicsWorld::Impl* world = nullptr;
    b2Body* body = nullptr;
    // The pose last written to (or read from) the transform; a difference means code moved it.
    Vec2 written_position{};
    float written_rotation = 0;
    bool mass_dirty = true;
    size_t slot = 0;                  // place in the world's body list
    std::vector<Collider*> fixtures;  // colliders attached to this body, so it leaves without a search
};

struct ColliderState {
    PhysicsWorld::Impl* world = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* own_static = nullptr;  // the collider's own static body when no body is above it
    Rigidbody2D* owner = nullptr;  // the body it is a fixture of, if any
    Vec2 written_position{};       // pose of the own static body, to follow transform moves
    float written_rotation = 0;
    int layer = 0;
    uint32_t generation = 0;  // bumped on every attach, so stale contact events are dropped
    size_t slot = 0;          // place in the world's collider list
    bool dirty = true;
};

}  // namespace detail

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    struct Event {
        enum class Kind { Begin, End } kind;
        Ref<Collider> a, b;  // a has the lower serial
        uint32_t gen_a = 0, gen_b = 0;
        bool trigger = false;
        Vec2 point{}, normal{};  // normal from a toward b
        Vec2 velocity_a{}, velocity_b{};
        std::pair<uint64_t, uint64_t> key;
        uint32_t order = 0;  // place among the step's events
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        bool entered_a = false, entered_b = false;  // which sides heard the begin
    };
    using Key = std::pair<uint64_t, uint64_t>;

    Impl(World& w, const PhysicsWorldDef& def);
    ~Impl() override;

    World* world;
    PhysicsWorldDef def;
    b2World b2;
    std::array<uint32_t, kLayerCount> matrix{};
    bool refilter_all = false;
    // In enable order. Leaving ones become null and the lists close up at the next step, so a
    // departure costs no search and the order that dispatch and sync rely on stays.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    int live_bodies = 0, live_colliders = 0;
    bool lists_have_gaps = false;
    std::vector<Event> events;
    std::map<Key, Pair> pairs;      // trigger and solid contacts whose begin was dispatched
    std::set<Key> pairs_by_second;  // the same keys turned round, to find a collider's pairs on either side
    std::vector<std::map<Key, Pair>::node_type> spare_pairs;  // nodes of ended pairs, for the next ones
    std::vector<std::set<Key>::node_type> spare_keys;
    std::vector<Event> dispatching;  // the events being dispatched
    bool in_dispatch = false;
    std::deque<std::vector<Ref<Component>>> snapshots;  // see deliver; a deque, as levels hold on to theirs
    size_t delivering = 0;
    bool in_step = false;

    void add_body(Rigidbody2D& rb);
    void remove_body(Rigidbody2D& rb);
    void add_collider(Collider& c);
    void remove_collider(Collider& c);

    void close_gaps();
    void add_pair(const Key& key, Pair pair);
    void erase_pair(std::map<Key, Pair>::iterator it);

    void attach(Collider& c, Rigidbody2D* owner);
    void detach(Collider& c, std::vector<Pair>& exits);
    Rigidbody2D* nearest_body(Collider& c) const;
    void sync_in();
    void sync_out();
    void dispatch();
    void end_pairs_of(Collider& c, std::vector<Pair>& exits);
    void deliver_exits(const std::vector<Pair>& exits);
    void deliver_exit(const Pair& p);
    template <class F>
    void deliver(Collider& own, F&& f);
    static bool current(const Ref<Collider>& c, uint32_t generation);
    void refresh_mass(Rigidbody2D& rb);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void record(b2Contact* contact, Event::Kind kind);
};

}  // namespace bh
