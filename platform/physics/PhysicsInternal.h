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
    Vec2 force{};  // pushed on it since the last step; Box2D keeps it out of reach
    // A turn toward the flight under way in this step (Rigidbody2D::faces_velocity): the velocity
    // lent for it, and what the step would have done to the body had it been turned by hand.
    struct Turn {
        bool on = false;
        b2Vec2 lent{};
        b2Vec2 flight{};   // the velocity the step gives the body itself
        b2Vec2 landing{};  // and the velocity Box2D ends with, lent part included
        b2Vec2 centre{};   // where a body turned by hand would have its centre of mass
        float angle = 0;   // and its rotation during the step, radians
        bool centre_known = false;
    } turn;
    size_t slot = 0;                  // place in the world's body list
    std::vector<Collider*> fixtures;  // colliders attached to this body, so it leaves without a search
    int triggers = 0;                 // how many of them are triggers, which Box2D does not hold
};

struct ColliderState {
    PhysicsWorld::Impl* world = nullptr;
    b2Fixture* fixture = nullptr;  // a solid collider's; a trigger has none (see Triggers.cpp)
    b2Body* own_static = nullptr;  // the collider's own static body when no body is above it
    Rigidbody2D* owner = nullptr;  // the body it is a fixture of, if any
    Vec2 written_position{};       // pose of the own static body, to follow transform moves
    float written_rotation = 0;
    int layer = 0;
    uint32_t generation = 0;  // bumped on every attach, so stale contact events are dropped
    // The body found above it, good while no body joined or left and its parents are the same:
    // the transforms from the collider up to that body (or to the root when there is none).
    Rigidbody2D* found_body = nullptr;
    uint64_t found_at = 0;  // the world's body_changes when it was found; 0 is never current
    std::vector<Transform*> found_path;
    size_t slot = 0;  // place in the world's collider list
    bool dirty = true;
    // A trigger in the world: the body it rides on (its owner's, or its own static one), its shape
    // in that body's frame exactly as a fixture would hold it, and its place in the trigger tree
    // of its layer.
    b2Body* trigger_body = nullptr;
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    int proxy = -1;
    int tree = -1;
    size_t trigger_slot = 0;          // place in the world's trigger list
    b2Transform placed{};             // the body's pose when its box was last worked out
    b2AABB bounds{};                  // the shape's box at that pose
    std::vector<Collider*> touching;  // trigger contacts under way with this collider, either side

    bool attached() const { return fixture || trigger_body; }
    // Out of a world that is going, as a collider that never joined one (the shapes have no
    // blank to go back to and are made anew on the next attach).
    void forget_world() {
        world = nullptr;
        fixture = nullptr;
        own_static = nullptr;
        owner = nullptr;
        found_body = nullptr;
        found_at = 0;
        found_path.clear();
        trigger_body = nullptr;
        shape = nullptr;
        proxy = tree = -1;
        touching.clear();
        dirty = true;
    }
    bool is_trigger() const { return trigger_body != nullptr; }
    b2Body* body() const { return fixture ? fixture->GetBody() : trigger_body; }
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
    // In enable order. Leaving ones become null and the lists close up at a step once the gaps are
    // many, so a departure costs no search and the order that dispatch and sync rely on stays.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    int live_bodies = 0, live_colliders = 0;
    uint64_t body_changes = 1;  // counts bodies joining and leaving, so found bodies can be trusted
    std::vector<Event> events;
    std::map<Key, Pair> pairs;      // trigger and solid contacts whose begin was dispatched
    std::set<Key> pairs_by_second;  // the same keys turned round, to find a collider's pairs on either side
    std::vector<std::map<Key, Pair>::node_type> spare_pairs;  // nodes of ended pairs, for the next ones
    std::vector<std::set<Key>::node_type> spare_keys;
    // Lists a leaving body or collider fills, kept for the next one.
    std::vector<Pair> spare_exits;
    std::vector<Collider*> spare_attached;
    std::vector<Key> spare_key_list;
    std::vector<Event> dispatching;  // the events being dispatched
    bool in_dispatch = false;
    std::deque<std::vector<Ref<Component>>> snapshots;  // see deliver; a deque, as levels hold on to theirs
    size_t delivering = 0;
    bool in_step = false;
    uint64_t hand_turns = 0;  // turns toward the flight that had to be put in place after the step

    // Triggers (see Triggers.cpp): a tree per layer, and one for layers the matrix cannot hold.
    static constexpr int kTrees = kLayerCount + 1;
    std::array<b2DynamicTree, kTrees> trigger_trees;
    std::array<int, kTrees> triggers_in{};  // triggers per tree
    std::array<int, kTrees> solids_in{};    // solid colliders per layer, likewise
    std::vector<Collider*> triggers;        // every trigger in the world, in no particular order
    std::vector<std::pair<Collider*, Collider*>> trigger_contacts;  // those touching, as Box2D would see them

    static int tree_of(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kLayerCount; }
    uint64_t meets(int tree) const;  // the trees whose layers collide with this one's
    bool may_touch(const Collider& a, const Collider& b) const;
    void add_trigger(Collider& c, b2Body* body);
    void remove_trigger(Collider& c);
    void move_trigger_to(Collider& c, int layer);
    void count_solid(int layer, int by) { solids_in[static_cast<size_t>(tree_of(layer))] += by; }
    void forget_contacts(Collider& c);
    void forget_contacts(Rigidbody2D& rb);
    void sense();
    void consider(Collider& t, Collider& other, bool from_solid);
    void push_event(Event::Kind kind, Collider& x, Collider& y);
    void reset_mass(Rigidbody2D& rb);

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
    Rigidbody2D* body_above(Collider& c);
    void sync_in(float dt);
    void sync_out(float dt);
    struct HandPose {
        b2Vec2 position{}, centre{};
        float angle = 0;
    };
    static HandPose hand_pose(const b2Body& b, b2Vec2 centre, float a, b2Vec2 v, float h);
    void start_turn(Rigidbody2D& rb, float dt);
    float end_turn(Rigidbody2D& rb, float dt);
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
    void file(Event& e, Collider& a, Collider& b);  // a has the lower serial
};

}  // namespace bh
