/*
 * Checks in which frame a coroutine routine resumes after each kind of wait, and what ends one
 * early. Waiter carries the timing tests: a case fills its fields, the routine starts either from
 * outside a frame or from update(), and the world is stepped until resumed_at is set. Ticker and
 * the local components cover endings instead, by counting steps that must stop. Expected frames
 * rest on a fixed step of 0.02 seconds, so fifty frames make one second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/Probe.h"

namespace {

// Starts a routine with one wait and records the frame at which the routine resumes.
class Waiter : public bh::Component {
  public:
    enum Kind { NextFrame, Seconds, Until };
    Kind kind = NextFrame;
    float seconds = 0;
    uint64_t cond_frame = 0;  // the condition holds from this frame on
    bool start_in_update = false;
    // Frame numbers, with 0 standing for "not yet".
    uint64_t started_at = 0, resumed_at = 0, first_test_at = 0;
    bool first_step_ran = false;
    bh::RoutineHandle handle;

    // Starts the routine once, in the first frame that updates this component; started_at is
    // nonzero from then on and blocks a second start.
    void update() override {
        if (start_in_update && !started_at) begin();
    }
    // Called by hand and not from on_enable(), because the tests set the fields after
    // add_component has returned.
    void begin() {
        started_at = world().time().frame_count();
        handle = start_routine(run());
    }
    // Runs up to its one wait inside start_routine(); the assignment to resumed_at is reached on a
    // later step. Kind is read once, so it must be set before the start.
    bh::Routine run() {
        first_step_ran = true;
        if (kind == NextFrame) co_await bh::next_frame();
        if (kind == Seconds) co_await bh::wait_seconds(seconds);
        if (kind == Until)
            co_await bh::wait_until([this] {
                uint64_t f = world().time().frame_count();
                // Keeps the first test alone; later polls leave it as it is.
                if (!first_test_at) first_test_at = f;
                return f >= cond_frame;
            });
        resumed_at = world().time().frame_count();
    }
};

// One row of the table; expected_resume is an absolute frame number, counted from a world already
// at frame 2.
struct WaitCase {
    const char* name;
    Waiter::Kind kind;
    float seconds;
    uint64_t cond_frame;
    bool in_update;
    uint64_t expected_resume;
};

// Found by GoogleTest through the argument's type, so a failing case prints its name and not its
// raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, FirstPossibleResumption) {
    const WaitCase& c = GetParam();
    bh::World w;
    w.step();
    w.step();  // now at frame 2: the waiter starts either here (enable) or in frame 3 (update)
    auto& obj = w.create_object("W");
    auto& waiter = obj.add_component<Waiter>();
    waiter.kind = c.kind;
    waiter.seconds = c.seconds;
    waiter.cond_frame = c.cond_frame;
    waiter.start_in_update = c.in_update;
    if (!c.in_update) {
        waiter.begin();  // started outside any frame, after frame 2
        EXPECT_TRUE(waiter.first_step_ran) << "the first step runs inside the starting call";
        EXPECT_EQ(waiter.resumed_at, 0u) << "a wait never completes inside the starting call";
    }
    // The cap of 200 turns a wait that never ends into a failed comparison and not a hang; the
    // longest case needs 51 steps.
    for (int i = 0; i < 200 && !waiter.resumed_at; ++i) w.step();
    EXPECT_EQ(waiter.resumed_at, c.expected_resume) << c.name;
    if (c.kind == Waiter::Until) {
        // Holds even where the condition is true from the outset: it is first asked one frame
        // after the start.
        EXPECT_EQ(waiter.first_test_at, waiter.started_at + 1) << c.name;
    }
}

// Outside starts count from frame 2 and update() starts from frame 3, so one second ends at 2 + 50
// = 52 or 3 + 50 = 53. A wait of 0.021 s does not fit in one step of 0.02 and takes two, ending at
// frame 4.
INSTANTIATE_TEST_SUITE_P(
    Core, RoutineWaits,
    ::testing::Values(WaitCase{"next frame", Waiter::NextFrame, 0, 0, false, 3},
                      WaitCase{"next frame from a frame callback", Waiter::NextFrame, 0, 0, true, 4},
                      WaitCase{"zero seconds", Waiter::Seconds, 0, 0, false, 3},
                      WaitCase{"one step of time", Waiter::Seconds, 0.02f, 0, false, 3},
                      WaitCase{"one second is fifty frames", Waiter::Seconds, 1.0f, 0, false, 52},
                      WaitCase{"one second from a frame callback", Waiter::Seconds, 1.0f, 0, true, 53},
                      WaitCase{"a little over one step", Waiter::Seconds, 0.021f, 0, false, 4},
                      WaitCase{"condition already true", Waiter::Until, 0, 0, false, 3},
                      WaitCase{"condition true later", Waiter::Until, 0, 10, false, 10},
                      WaitCase{"condition from a frame callback", Waiter::Until, 0, 0, true, 4}),
    [](const auto& info) {
        // GoogleTest accepts no spaces in a parameter name, so "next frame" becomes "next_frame".
        // The results must stay distinct.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Routine, TimeScaleZeroFreezesSecondsWaitsButNotFrameWaits) {
    bh::World w;
    auto& obj = w.create_object("W");
    auto& sec = obj.add_component<Waiter>();
    sec.kind = Waiter::Seconds;
    sec.seconds = 0.1f;
    sec.begin();
    auto& nf = obj.add_component<Waiter>();
    nf.begin();
    // The scale drops before any frame has run, so the 0.1 s wait gains nothing during the next 20
    // frames.
    w.time().set_time_scale(0);
    for (int i = 0; i < 20; ++i) w.step();
    EXPECT_EQ(nf.resumed_at, 1u);
    EXPECT_EQ(sec.resumed_at, 0u);
    w.time().set_time_scale(1);
    for (int i = 0; i < 5; ++i) w.step();
    // 0.1 s is five steps of 0.02, counted from the unfreezing: 20 frozen frames + 5 = 25.
    EXPECT_EQ(sec.resumed_at, 25u);
}

namespace {
class Ticker : public bh::Component {
  public:
    explicit Ticker(int& counter) : ticks(&counter) {}
    // Points to a counter outside the component, which can still be read after the component is
    // destroyed.
    int* ticks;
    bh::RoutineHandle handle;
    void on_enable() override { handle = start_routine(tick()); }
    // Waits before it counts, so starting adds no tick and each later frame adds one.
    bh::Routine tick() {
        for (;;) {
            co_await bh::next_frame();
            ++*ticks;
        }
    }
};
}  // namespace

TEST(Routine, EndsOnStopDisableDeactivateAndDestroy) {
    struct Case {
        const char* what;
        std::function<void(bh::World&, bh::GameObject&, Ticker&)> end;
    };
    std::vector<Case> cases{
        {"handle stop", [](bh::World&, bh::GameObject&, Ticker& t) { t.handle.stop(); }},
        {"component disabled", [](bh::World&, bh::GameObject&, Ticker& t) { t.set_enabled(false); }},
        {"object deactivated", [](bh::World&, bh::GameObject& o, Ticker&) { o.set_active(false); }},
        {"object destroyed", [](bh::World& w, bh::GameObject& o, Ticker&) { w.destroy(o); }},
        {"component destroyed", [](bh::World& w, bh::GameObject&, Ticker& t) { w.destroy(t); }},
    };
    for (auto& c : cases) {
        bh::World w;
        int ticks = 0;
        auto& obj = w.create_object("T");
        auto& t = obj.add_component<Ticker>(ticks);
        bh::Ref<Ticker> ref(&t);
        // Copied out because two of the cases destroy t, and the handle is still asked after that.
        bh::RoutineHandle handle = t.handle;
        w.step();
        w.step();
        ASSERT_EQ(ticks, 2) << c.what;
        c.end(w, obj, t);
        w.step();  // a destroy still lets this frame's routines run; it takes effect at frame end
        // The baseline is taken after the frame in which the ending happens, since that frame may
        // add a third tick.
        int after = ticks;
        EXPECT_LE(after, 3) << c.what;
        for (int i = 0; i < 5; ++i) w.step();
        EXPECT_EQ(ticks, after) << c.what;
        EXPECT_FALSE(handle.running()) << c.what;
    }
}

// A routine stopped by its handle while it waits is finished as any other ending finishes one: it
// lets go of what its wait holds at once, and its owner keeps nothing of it.
TEST(Routine, StoppedByItsHandleLetsGoOfItsWaitAtOnce) {
    struct Holder : bh::Component {
        std::shared_ptr<int> token = std::make_shared<int>(0);
        bh::RoutineHandle handle;
        bh::Routine wait_forever() {
            // Named, not a temporary of the co_await: g++ 12 releases such a temporary's
            // captures twice when a suspended coroutine is destroyed.
            auto never = [t = token] { return *t > 0; };
            co_await bh::wait_until(never);
        }
        void start() override { handle = start_routine(wait_forever()); }
    };
    bh::World w;
    auto& h = w.create_object("H").add_component<Holder>();
    w.step();
    ASSERT_TRUE(h.handle.running());
    // One owner is the component's own token; the captured copy in the waiting condition adds to
    // it.
    ASSERT_GT(h.token.use_count(), 1);
    h.handle.stop();
    EXPECT_FALSE(h.handle.running());
    EXPECT_EQ(h.token.use_count(), 1) << "the stopped wait still holds its condition";
    w.step();
    EXPECT_EQ(h.token.use_count(), 1);
}

TEST(Routine, CanStopItselfAndItsOwnerFromInside) {
    bh::World w;
    struct SelfStopper : bh::Component {
        int steps = 0;
        void on_enable() override { start_routine(run()); }
        bh::Routine run() {
            for (;;) {
                ++steps;
                if (steps == 3) set_enabled(false);  // stops this very routine while it runs
                co_await bh::next_frame();
            }
        }
    };
    auto& s = w.create_object("S").add_component<SelfStopper>();
    for (int i = 0; i < 10; ++i) w.step();
    // Step 1 runs on enabling, step 2 in frame 1 and step 3 in frame 2, where the component
    // disables itself; the remaining eight frames add nothing.
    EXPECT_EQ(s.steps, 3);
}

TEST(Routine, RefusedWhenOwnerIsNotActive) {
    bh::World w;
    int ticks = 0;
    auto& obj = w.create_object("T");
    auto& t = obj.add_component<Ticker>(ticks);
    obj.set_active(false);
    // The earlier routine from on_enable() is not the one tested: this start comes after
    // deactivation and yields a handle that is not running.
    auto h = t.start_routine(t.tick());
    EXPECT_FALSE(h.running());
}
