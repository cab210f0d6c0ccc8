// Engine core costs: frame callbacks and routine resumption, reported per item.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace {

class Empty : public bh::Component {
  public:
    void update() override {}
};

// Floor: a plain virtual call over the same number of heap objects, measured in the same run.
struct Raw {
    virtual ~Raw() = default;
    virtual void tick() {}
};

void BM_RawVirtualCalls(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<Raw>> items;
    for (size_t i = 0; i < n; ++i) items.push_back(std::make_unique<Raw>());
    for (auto _ : state) {
        for (auto& r : items) {
            Raw* p = r.get();
            benchmark::DoNotOptimize(p);  // keep the call virtual, as the engine's is
            p->tick();
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameEmptyComponents(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    bh::World w;
    // Ten components an object, as a scene with a few hundred objects would have.
    for (size_t i = 0; i < n / 10; ++i) {
        auto& o = w.create_object("O");
        for (int k = 0; k < 10; ++k) o.add_component<Empty>();
    }
    w.step();
    for (auto _ : state) w.step();
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A hundred routines an owner, so the figure is the scheduler's and not the frame callbacks'.
class Looper : public bh::Component {
  public:
    void on_enable() override {
        for (int i = 0; i < 100; ++i) start_routine(loop());
    }
    bh::Routine loop() {
        for (;;) co_await bh::next_frame();
    }
};

void BM_RoutineResumeNextFrame(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    bh::World w;
    for (size_t i = 0; i < n / 100; ++i) w.create_object("R").add_component<Looper>();
    w.step();
    for (auto _ : state) w.step();
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RawVirtualCalls)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameEmptyComponents)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(1000)->Arg(10000);
