// The battle's cost: one frame of the main screen crowded with monsters (two arrows for every three
// monsters, a coin for every three), against the raw Box2D step of the same bodies measured in the
// same run; what a kill and a despawn add to a frame (time, heap allocations and frees), per monster,
// at each crowd size; the heap allocations of a steady frame; and a whole headless battle of a
// mid-game stage played by the bot.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>

#include "app/bots/Autoplay.h"
#include "bench/AllocCount.h"
#include "bench/BattleWorld.h"
#include "content/Layers.h"
#include "content/templates/Templates.h"
#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using bench::crowd;
using bench::Crowd;
using bench::crowd_of;
using bench::GameWorld;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 50;  // one second: arrows stay aloft, coins still tumble
constexpr int kSteadyFrames = 500;
constexpr float kSteadyShift = 30;  // world units between the crowd and the field it walks to

/// The same bodies in a bare Box2D world: each engine body with its colliders, velocity, mass and
/// gravity scale, and the same layer matrix as a contact filter.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const bh::PhysicsWorld& p) : physics_(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return physics_.layers_collide(static_cast<int>(a->GetUserData().pointer),
                                       static_cast<int>(b->GetUserData().pointer));
    }

  private:
    const bh::PhysicsWorld& physics_;
};

/// A walking monster of the copy: the game sets its place every frame, a step toward the column
/// until it stands within reach.
struct RawWalker {
    b2Body* body;
    float step;
    float reach;
};

struct RawCopy {
    std::unique_ptr<b2World> world;
    std::unique_ptr<LayerFilter> filter;
    int bodies = 0;
    std::map<const bh::Rigidbody2D*, b2Body*> body_of;  // each engine body's copy
    std::vector<RawWalker> walkers;
    float column_x = 0;

    /// One step of the copy; `walking` moves the walkers first, by hand as the game does.
    void step(float dt, bool walking) {
        if (walking) {
            for (RawWalker& w : walkers) {
                if (!w.body) continue;
                b2Vec2 p = w.body->GetPosition();
                p.x -= w.step;
                w.body->SetTransform(p, w.body->GetAngle());
                w.body->SetAwake(true);
                if (std::fabs(p.x - column_x) < w.reach) w.body = nullptr;
            }
        }
        world->Step(dt, 8, 3);
    }
};

RawCopy copy_to_box2d(bh::World& w) {
    auto& physics = *w.service<bh::PhysicsWorld>();
    RawCopy out;
    out.world = std::make_unique<b2World>(b2Vec2{physics.gravity().x, physics.gravity().y});
    out.filter = std::make_unique<LayerFilter>(physics);
    out.world->SetContactFilter(out.filter.get());
    auto& bodies = out.body_of;
    b2BodyDef static_def;
    b2Body* statics = out.world->CreateBody(&static_def);
    w.for_each_object([&](bh::GameObject& o) {
        if (!o.active_in_hierarchy()) return;
        auto* col = o.get_component<bh::Collider>();
        if (!col || !col->in_world()) return;
        bh::Rigidbody2D* rb = col->attached_rigidbody();
        b2Body* body = statics;
        bh::Vec2 origin{};
        if (rb) {
            auto it = bodies.find(rb);
            if (it == bodies.end()) {
                b2BodyDef bd;
                bd.type = rb->body_type() == bh::BodyType::Dynamic     ? b2_dynamicBody
                          : rb->body_type() == bh::BodyType::Kinematic ? b2_kinematicBody
                                                                       : b2_staticBody;
                bd.position.Set(rb->position().x, rb->position().y);
                bd.angle = rb->rotation() * bh::kDeg2Rad;
                bd.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
                bd.gravityScale = rb->gravity_scale();
                bd.bullet = rb->game_object().layer() == content::layer::Arrow;
                it = bodies.emplace(rb, out.world->CreateBody(&bd)).first;
                ++out.bodies;
            }
            body = it->second;
            origin = rb->position();
        }
        bh::Vec2 at = o.transform().position().xy() - origin + col->offset();
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (col->shape().kind == bh::ColliderShape::Kind::Box) {
            box.SetAsBox(col->shape().size.x * 0.5f, col->shape().size.y * 0.5f, {at.x, at.y}, 0);
            fd.shape = &box;
        } else {
            circle.m_p.Set(at.x, at.y);
            circle.m_radius = col->shape().radius;
            fd.shape = &circle;
        }
        fd.density = 1;
        fd.isSensor = col->is_trigger();
        fd.friction = col->friction();
        fd.userData.pointer = static_cast<uintptr_t>(o.layer());
        body->CreateFixture(&fd);
    });
    const float dt = w.time().fixed_delta_time();
    if (Column_Script* column = GameManager::instance->columnScript.get())
        out.column_x = column->transform().position().x;
    for (const auto& c : GameManager::instance->CurrentEnemyList) {
        if (!c || c->state != Monster_Controller::State::moveMode) continue;
        auto it = bodies.find(c->game_object().get_component<bh::Rigidbody2D>());
        if (it == bodies.end()) continue;
        out.walkers.push_back({it->second, c->monsterPrefab->moveSpeed * dt, c->monsterPrefab->attack_range});
    }
    for (auto& [rb, body] : bodies) {
        b2MassData md;
        body->GetMassData(&md);
        if (md.mass <= 0) continue;
        md.I *= rb->mass() / md.mass;  // keeps the inertia about the centre positive
        md.mass = rb->mass();
        body->SetMassData(&md);
    }
    return out;
}

void BM_BattleFrame(benchmark::State& state) {
    double engine = 0, raw = 0, raw_walking = 0;
    int bodies = 0;
    for (auto _ : state) {
        GameWorld g(5);
        crowd(g.world, crowd_of(state.range(0)));
        g.world.step();  // the crowd's first-run callbacks and its first physics step
        RawCopy still = copy_to_box2d(g.world);
        RawCopy walking = copy_to_box2d(g.world);
        bodies = still.bodies;
        const float dt = g.world.time().fixed_delta_time();
        auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) still.step(dt, false);
        auto t1 = Clock::now();
        for (int f = 0; f < kFrames; ++f) walking.step(dt, true);
        auto t2 = Clock::now();
        for (int f = 0; f < kFrames; ++f) g.world.step();
        auto t3 = Clock::now();
        raw += std::chrono::duration<double>(t1 - t0).count();
        raw_walking += std::chrono::duration<double>(t2 - t1).count();
        double e = std::chrono::duration<double>(t3 - t2).count();
        engine += e;
        state.SetIterationTime(e);
    }
    double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["bodies"] = bodies;
    state.counters["raw_box2d_us_per_frame"] = raw / frames * 1e6;
    state.counters["raw_walking_us_per_frame"] = raw_walking / frames * 1e6;
    state.counters["battle_us_per_frame"] = engine / frames * 1e6;
    state.counters["ratio_to_raw"] = engine / raw;
    state.counters["ratio_to_raw_walking"] = engine / raw_walking;
    state.counters["us_per_monster"] = engine / frames * 1e6 / static_cast<double>(state.range(0));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// What reading the clock itself takes (a system call here): the floor's short spans take it off.
double clock_cost() {
    std::vector<double> spans;
    for (int i = 0; i < 9; ++i) {
        const double t0 = thread_seconds();
        spans.push_back(thread_seconds() - t0);
    }
    return median(spans);
}

/// What `act` on `k` monsters adds to the frame that carries it out, per monster: the frame with
/// it against the plain frame just before, median of several rounds, in this thread's CPU time.
/// The clock stands still meanwhile, so the frames around the act are the cheap ones without
/// physics steps or walking and a busy machine hides nothing.
///
/// The two frames are functions of their own so a profiler can count each apart:
/// `valgrind --tool=callgrind --toggle-collect='*plain_frame*'` (or `'*frame_with_departures*'`).
__attribute__((noinline)) void plain_frame(bh::World& w) {
    w.step();
}
template <class Act>
__attribute__((noinline)) void frame_with_departures(bh::World& w,
                                                     std::vector<bh::Ref<Monster_Controller>>& chosen,
                                                     Act act) {
    for (auto& c : chosen)
        if (c) act(*c);
    w.step();
}
/// What a kill leaves behind (its floating text, coin and puff) goes, as in a battle under way,
/// where they last a second or so; outside the counted frames, with the clock stopped.
void clear_what_kills_left(bh::World& world) {
    const GameManager& gm = *GameManager::instance;
    const std::string* names[] = {&gm.DAMAGE_OBJ.name(), &gm.RealCoinPrefab.name(), &gm.DeadEffectObj.name()};
    std::vector<bh::GameObject*> left;
    world.for_each_object([&](bh::GameObject& o) {
        if (o.transform().parent()) return;
        for (const std::string* n : names)
            if (o.name() == *n) left.push_back(&o);
    });
    for (bh::GameObject* o : left) world.destroy(*o);
    world.step();
}

/// How many monsters leave in each counted frame: a twentieth of the crowd, at least 5 and at
/// most 250, so that even in the biggest crowd the departures are a fair share of their frame's
/// cost and the frame's own wander does not swamp them.
int departures_per_frame(int monsters) {
    return std::clamp(monsters / 20, 5, 250);
}

/// What a departure adds to its frame: CPU seconds, heap allocations and heap frees, per monster.
struct Extra {
    double seconds = 0, allocations = 0, frees = 0;
};

template <class Act>
Extra extra_per_monster(bh::World& world, int monsters, int k, Act act) {
    std::vector<double> seconds, allocations, frees;
    const float scale = world.time().time_scale();
    world.time().set_time_scale(0);
    // A round before the counted ones fills the pools a battle under way has filled.
    for (int round = -1; round < 9; ++round) {
        // Topped up each round, so every round sees the same crowd.
        const int missing = monsters - static_cast<int>(GameManager::instance->CurrentEnemyList.size());
        if (missing > 0) crowd(world, {missing, 0, 0});
        world.step();
        const uint64_t a0 = bench::allocations_on_this_thread(), f0 = bench::frees_on_this_thread();
        double t0 = thread_seconds();
        plain_frame(world);
        double plain = thread_seconds() - t0;
        const uint64_t a1 = bench::allocations_on_this_thread(), f1 = bench::frees_on_this_thread();
        auto& list = GameManager::instance->CurrentEnemyList;
        std::vector<bh::Ref<Monster_Controller>> chosen;
        const size_t stride = std::max<size_t>(1, list.size() / static_cast<size_t>(k));
        size_t i = 0;
        for (auto it = list.begin(); it != list.end() && chosen.size() < static_cast<size_t>(k); ++it, ++i)
            if (i % stride == 0) chosen.push_back(*it);
        const uint64_t a2 = bench::allocations_on_this_thread(), f2 = bench::frees_on_this_thread();
        double t1 = thread_seconds();
        frame_with_departures(world, chosen, act);
        const double t2 = thread_seconds();
        const uint64_t a3 = bench::allocations_on_this_thread(), f3 = bench::frees_on_this_thread();
        const double n = static_cast<double>(chosen.size());
        clear_what_kills_left(world);
        if (round < 0) continue;
        seconds.push_back((t2 - t1 - plain) / n);
        allocations.push_back((static_cast<double>(a3 - a2) - static_cast<double>(a1 - a0)) / n);
        frees.push_back((static_cast<double>(f3 - f2) - static_cast<double>(f1 - f0)) / n);
    }
    world.time().set_time_scale(scale);
    return {median(seconds), median(allocations), median(frees)};
}

/// A kill (the lethal hit with its text, coin, EXP and despawn) and a bare despawn, each as the
/// time, heap allocations and heap frees it adds to its frame per monster, in a crowd of the given
/// size. The allocations and frees are those of a battle under way: the rounds after the first
/// find the pools filled by the ones before.
void BM_KillAndDespawn(benchmark::State& state) {
    const Crowd size = crowd_of(state.range(0));
    const int k = departures_per_frame(size.monsters);
    Extra kill, despawn;
    for (auto _ : state) {
        GameWorld g(5);
        crowd(g.world, size);
        for (int f = 0; f < 3; ++f) g.world.step();
        const Extra k1 = extra_per_monster(g.world, size.monsters, k,
                                           [](Monster_Controller& c) { c.monsterPrefab->TakeDamage(1e13); });
        const Extra d1 = extra_per_monster(g.world, size.monsters, k, [](Monster_Controller& c) {
            GameManager::instance->DespawnEnemy(&c);
        });
        for (auto [sum, one] : {std::pair{&kill, &k1}, std::pair{&despawn, &d1}}) {
            sum->seconds += one->seconds;
            sum->allocations += one->allocations;
            sum->frees += one->frees;
        }
        state.SetIterationTime(1e-3);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["kill_us_per_monster"] = kill.seconds / n * 1e6;
    state.counters["despawn_us_per_monster"] = despawn.seconds / n * 1e6;
    state.counters["kill_allocs_per_monster"] = kill.allocations / n;
    state.counters["kill_frees_per_monster"] = kill.frees / n;
    state.counters["despawn_allocs_per_monster"] = despawn.allocations / n;
    state.counters["despawn_frees_per_monster"] = despawn.frees / n;
}

/// What every 64-byte line of a heap block reads to: the least a reset of the block can touch.
int read_every_line(const void* block) {
    const auto* bytes = static_cast<const volatile unsigned char*>(block);
    const size_t size = malloc_usable_size(const_cast<void*>(block));
    int sum = 0;
    for (size_t at = 0; at < size; at += 64) sum += bytes[at];
    return sum;
}

/// Calls `read` on each object of the tree under `root` and on each of their components' most
/// derived objects, and sums what it returns.
template <class Read>
int read_tree(const bh::GameObject& root, std::vector<const bh::GameObject*>& stack, Read read) {
    int sum = 0;
    stack.assign(1, &root);
    while (!stack.empty()) {
        const bh::GameObject* o = stack.back();
        stack.pop_back();
        sum += read(static_cast<const void*>(o), o->layer());
        for (const auto& c : o->components()) sum += read(dynamic_cast<const void*>(c.get()), c->enabled());
        for (const bh::Transform* t : o->transform().children()) stack.push_back(&t->game_object());
    }
    return sum;
}

/// The least a departure could cost in this engine, timed alone in the same crowd as
/// `BM_KillAndDespawn` and set against it (`floor` is `reset` and `box2d` together). Every part
/// of a leaving tree gets its disable and destroyed callbacks, so a departure visits each of its
/// objects and components at least once (`visit` reads one field of each and does nothing else);
/// a pooled tree is reset as it leaves, which writes every part whole (`reset` reads each line of
/// each part's heap block once, and not the copies a reset reads from); and Box2D takes its body
/// out (`box2d`, in the bare copy of the same bodies, just stepped, whose caches are warmer than
/// the game's). Each is timed by itself over the monsters chosen, after a plain frame of the game;
/// the median of up to nine rounds a crowd, each on other monsters (a crowd of 10 has them for two).
void BM_DepartureFloor(benchmark::State& state) {
    const Crowd size = crowd_of(state.range(0));
    const int k = departures_per_frame(size.monsters);
    std::vector<double> visit, reset, box2d;
    volatile int sink = 0;
    for (auto _ : state) {
        GameWorld g(5);
        crowd(g.world, size);
        for (int f = 0; f < 3; ++f) g.world.step();
        g.world.time().set_time_scale(0);
        RawCopy copy = copy_to_box2d(g.world);
        const float dt = g.world.time().fixed_delta_time();
        const auto& list = GameManager::instance->CurrentEnemyList;
        const size_t stride = std::max<size_t>(1, list.size() / static_cast<size_t>(k));
        std::vector<const bh::GameObject*> stack;
        for (size_t round = 0; round < 9 && round < stride; ++round) {
            std::vector<const bh::GameObject*> chosen;
            std::vector<b2Body*> bodies;
            size_t i = 0;
            for (auto it = list.begin(); it != list.end() && chosen.size() < static_cast<size_t>(k);
                 ++it, ++i) {
                if (i % stride != round || !*it) continue;
                chosen.push_back(&(*it)->game_object());
                auto b = copy.body_of.find(chosen.back()->get_component<bh::Rigidbody2D>());
                if (b == copy.body_of.end()) continue;
                bodies.push_back(b->second);
                copy.body_of.erase(b);
            }
            int read = 0;
            g.world.step();
            const double t0 = thread_seconds();
            for (const bh::GameObject* root : chosen)
                read += read_tree(*root, stack, [](const void*, int field) { return field; });
            const double t1 = thread_seconds();
            g.world.step();
            const double t2 = thread_seconds();
            for (const bh::GameObject* root : chosen)
                read +=
                    read_tree(*root, stack, [](const void* block, int) { return read_every_line(block); });
            const double t3 = thread_seconds();
            sink = sink + read;
            copy.step(dt, false);
            const double t4 = thread_seconds();
            for (b2Body* b : bodies) copy.world->DestroyBody(b);
            const double t5 = thread_seconds();
            const double n = static_cast<double>(chosen.size());
            const double clock = clock_cost();
            visit.push_back((t1 - t0 - clock) / n);
            reset.push_back((t3 - t2 - clock) / n);
            box2d.push_back((t5 - t4 - clock) / n);
        }
        state.SetIterationTime(1e-3);
    }
    state.counters["visit_us_per_monster"] = median(visit) * 1e6;
    state.counters["reset_us_per_monster"] = median(reset) * 1e6;
    state.counters["box2d_us_per_monster"] = median(box2d) * 1e6;
    state.counters["floor_us_per_monster"] = (median(reset) + median(box2d)) * 1e6;
}

/// Heap allocations of a steady frame: the crowd walks and the coins have settled; nothing new
/// is made. The crowd starts far right of the field so that no monster reaches the column while
/// the frames are counted (a strike, the column's fall and the result panel are no steady frames);
/// the counters say how many monsters were still walking at the end.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    GameWorld g(5);
    Crowd size = crowd_of(state.range(0));
    size.arrows = 0;  // a landing arrow makes things; a steady frame has none in flight
    crowd(g.world, size);
    for (auto& c : GameManager::instance->CurrentEnemyList)
        c->transform().translate_world({kSteadyShift, 0, 0});
    for (int f = 0; f < 100; ++f) g.world.step();
    uint64_t before = bench::allocations_on_this_thread();
    int64_t frames = 0;
    for (auto _ : state) {
        g.world.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations_on_this_thread() - before) / static_cast<double>(frames);
    state.counters["monsters_at_end"] = static_cast<double>(GameManager::instance->CurrentEnemyList.size());
}

/// A whole battle of stage 10 (13 bats, birds and slimes) played by the bot from tap-to-start to
/// the result panel, at the STR level a player reaches there after some losses (ten levels over the
/// stage's starting level, about where the bot's own runs arrive).
void BM_HeadlessBattleStage10(benchmark::State& state) {
    double seconds = 0;
    double frames = 0;
    int won = 0;
    for (auto _ : state) {
        GameWorld g(9);
        app::install_autoplay(g.world);
        UserDataClass& rec = *Savedatamanager::instance->Userdata;
        const int stage = 10;
        int str = 1;
        for (const auto& row : ERDTable_Manager::instance->stageTable->param)
            if (row.stageNum == stage) str = row.startSTRlv;
        rec.Set_stageNum(stage);
        rec.Set_STRlV(str + 10);
        GameManager::instance->to_TAPTOSTART();
        auto t0 = Clock::now();
        uint64_t start = g.world.time().frame_count();
        bool fought = false;
        for (int f = 0; f < 20000; ++f) {
            g.world.step();
            SCENE_STATE s = GameManager::instance->Scenestate;
            if (s == SCENE_STATE::INGAME) fought = true;
            if (fought && (s == SCENE_STATE::GAMEVICTORY || s == SCENE_STATE::GAMEOVER)) {
                won += s == SCENE_STATE::GAMEVICTORY;
                break;
            }
        }
        double e = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += e;
        frames += static_cast<double>(g.world.time().frame_count() - start);
        state.SetIterationTime(e);
    }
    state.counters["frames_per_battle"] = frames / static_cast<double>(state.iterations());
    state.counters["fps"] = frames / seconds;
    state.counters["realtime_factor"] = frames / seconds / 50.0;
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}

/// The crowd sizes every per-monster figure is taken at.
void crowd_sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 300, 1000, 5000}) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Apply(crowd_sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_KillAndDespawn)->Apply(crowd_sizes)->UseManualTime()->Iterations(3);
BENCHMARK(BM_DepartureFloor)->Apply(crowd_sizes)->UseManualTime()->Iterations(3);
// Counted over ten seconds of play: the fastest monster walks 24 units in the warm-up and the
// counted frames, less than the crowd's head start.
BENCHMARK(BM_SteadyFrameAllocations)->Arg(300)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessBattleStage10)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
