/*
 * Checks the order and timing of work within a World frame, by letting callbacks write to a
 * Journal and comparing its lines with the expected ones. Components, phase callbacks, posted work
 * and routines can share one Journal, so the order of its lines is the order of execution. Each
 * call to step is one frame of 0.02 s, which lets the tests express delays as numbers of calls.
 * Destroys take effect during a step, so a test steps once more before it judges what is left.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/Probe.h"

using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

// Logs the phases of a frame from the inside: physics step, frame callback, a routine, a destroy.
class Phases : public bh::Component {
  public:
    explicit Phases(Journal& j) : j_(&j) {}
    void start() override { j_->add("start"); }
    void fixed_update() override { j_->add("fixed"); }
    void update() override {
        j_->add("update");
        // The victim is made in the first update only. Its "destroyed" line comes after "routine"
        // in the same frame, so destroy merely marks it here. After that frame the pointer serves
        // just as a flag that this has run and must not be dereferenced.
        if (!victim_) {
            victim_ = &world().create_object("Victim");
            victim_->add_component<Tell>(*j_);
            world().destroy(*victim_);
        }
    }
    void on_enable() override { start_routine(loop()); }
    bh::Routine loop() {
        for (;;) {
            // The wait comes before the log line because the first stretch of a routine runs
            // inside start_routine; logging first would put "routine" ahead of the whole frame.
            co_await bh::next_frame();
            j_->add("routine");
        }
    }
    struct Tell : bh::Component {
        explicit Tell(Journal& j) : j(&j) {}
        void on_destroy() override { j->add("destroyed"); }
        Journal* j;
    };

  private:
    Journal* j_;
    bh::GameObject* victim_ = nullptr;
};

// Components with one frame callback, one inherited, or none.
struct Named : bh::Component {
    Named(Journal& j, std::string name) : j(&j), name(std::move(name)) {}
    Journal* j;
    std::string name;
};
struct OnlyUpdate : Named {
    using Named::Named;
    void update() override { j->add(name + ".update"); }
};
struct OnlyFixed : Named {
    using Named::Named;
    void fixed_update() override { j->add(name + ".fixed"); }
};
// Overrides nothing itself, so its update lines appear only if the callback is recognised through
// the base class.
struct InheritsUpdate : OnlyUpdate {
    using OnlyUpdate::OnlyUpdate;
};
struct Quiet : Named {
    using Named::Named;
};

}  // namespace

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    Journal j;
    bh::World w;
    // Added in a scrambled order: the phases run in theirs, and work within a phase as added.
    using P = bh::FramePhase;
    for (auto [phase, name] : {std::pair{P::Draw, "draw"},
                               {P::Ui, "ui"},
                               {P::Physics, "physics"},
                               {P::SceneLoad, "scene reset"},
                               {P::Overlays, "overlay"},
                               {P::Input, "input"},
                               {P::Settle, "settle"},
                               {P::Overlays, "second overlay"},
                               {P::Start, "start of frame"}})
        w.phases().add(phase, name, [&j, name = std::string(name)] { j.add(name); });
    w.scenes().add("Next", [&](bh::World&) { j.add("scene loaded"); });
    w.create_object("P").add_component<Phases>(j);
    w.main_thread().post([&] { j.add("posted"); });
    // The load is a request: the scene's builder runs late in the next step, after routines and
    // destroys, directly behind the SceneLoad callbacks.
    w.load_scene("Next");
    w.step();
    // Posted work falls between the Ui phase and the start callbacks, and a component's
    // fixed_update precedes the Physics callbacks of the same step.
    EXPECT_EQ(j.lines, (Lines{"start of frame", "settle", "input", "overlay", "second overlay", "ui",
                              "posted", "start", "fixed", "physics", "update", "routine", "destroyed",
                              "scene reset", "scene loaded", "draw"}));
    EXPECT_EQ(w.phases().names(P::Overlays), (Lines{"overlay", "second overlay"}));
    w.phases().remove(P::Overlays, "overlay");
    EXPECT_EQ(w.phases().names(P::Overlays), (Lines{"second overlay"}));
}

TEST(Frame, HeadlessFramesHaveExactlyOnePhysicsStepAndTimeScaleZeroHasNone) {
    bh::World w;
    int steps = 0;
    w.phases().add(bh::FramePhase::Physics, "count", [&] {
        ++steps;
        // Evaluated in every physics step, including the catch-up steps of the 1 s frame below, so
        // within physics delta_time must be the fixed step and not the length of the frame.
        EXPECT_FLOAT_EQ(w.time().delta_time(), 0.02f);
    });
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_EQ(steps, 10);
    w.time().set_time_scale(0);
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(w.time().delta_time(), 0);
    EXPECT_FLOAT_EQ(w.time().unscaled_delta_time(), 0.02f);
    w.time().set_time_scale(1);
    // One second holds 50 steps of 0.02 s, but the count goes from 10 to 18: a single frame makes
    // up 8 steps.
    w.step_frame(1.0f);  // a long stall catches up only so far
    EXPECT_EQ(steps, 18);
}

TEST(Frame, MainThreadQueueTakesWorkFromOtherThreadsAndRunsItInTheFrame) {
    bh::World w;
    std::thread::id ran_on;
    int runs = 0;
    std::thread poster([&] {
        w.main_thread().post([&] {
            ran_on = std::this_thread::get_id();
            ++runs;
        });
    });
    // The join completes the post before the frame begins, and it keeps the plain counter and
    // thread id from being touched by two threads at once.
    poster.join();
    EXPECT_EQ(runs, 0);  // nothing runs until the frame drains the queue
    w.step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    w.step();
    EXPECT_EQ(runs, 1);
}

TEST(Frame, WorkPostedBeforeQuitRunsBeforeTheQuitCallbacks) {
    testing_support::Journal j;
    bh::World w;
    struct Saver : bh::Component {
        testing_support::Journal* j = nullptr;
        void on_application_quit() override { j->add("quit"); }
    };
    w.create_object("Save").add_component<Saver>().j = &j;
    w.step();
    // No step follows, so application_quit itself has to drain the queue for "credited" to appear
    // at all.
    w.main_thread().post([&] { j.add("credited"); });
    w.application_quit();
    EXPECT_EQ(j.lines, (Lines{"credited", "quit"}));
}

TEST(Frame, MessagesReachReceiversAndAreIgnoredWithoutOne) {
    bh::World w;
    struct Target : bh::Component {
        double got = 0;
        int calls = 0;
        void awake() override {
            // any_cast needs the exact type: a payload held as int or float would throw
            // std::bad_any_cast, so senders must pass a double.
            receive("TakeDamage", [this](const std::any& a) { got += std::any_cast<double>(a); });
            receive("Ping", [this](const std::any&) { ++calls; });
        }
    };
    auto& obj = w.create_object("Monster");
    auto& t = obj.add_component<Target>();
    auto& bystander = w.create_object("Rock");
    obj.send_message("TakeDamage", 12.5);
    bystander.send_message("TakeDamage", 99.0);  // no receiver: nothing happens
    obj.send_message("Unknown", 1.0);
    EXPECT_DOUBLE_EQ(t.got, 12.5);
    obj.set_active(false);
    obj.send_message("TakeDamage", 1.0);
    EXPECT_DOUBLE_EQ(t.got, 12.5);
    obj.set_active(true);

    t.invoke("Ping", 0.1f);  // 0.1 s = 5 frames of 0.02 s
    for (int i = 0; i < 4; ++i) w.step();
    EXPECT_EQ(t.calls, 0);
    w.step();
    EXPECT_EQ(t.calls, 1);
    // The cancelled call would be due after 5 frames; stepping 10 shows that it was withdrawn and
    // not just late.
    t.invoke("Ping", 0.1f);
    t.cancel_invoke("Ping");
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_EQ(t.calls, 1);
}

// The frame walks only the components whose class has the callback, including one it inherits;
// the order stays that of creation while departures open gaps, the lists close up and newcomers
// join at the end.
TEST(Frame, CallbacksReachWhatHasThemInCreationOrderThroughDepartures) {
    Journal j;
    bh::World w;
    // A Ref tests false once its object is destroyed, so expected() can skip the departed and
    // still walk the rest in creation order.
    std::vector<bh::Ref<bh::GameObject>> made;
    auto make = [&](int i) {
        const std::string name = "o" + std::to_string(i);
        auto& o = w.create_object(name);
        o.add_component<Quiet>(j, name);
        // The remainder picks the callback: o4 gets OnlyUpdate, o5 OnlyFixed, o6 InheritsUpdate
        // and o7 a second Quiet. expected() decodes the same rule from the name, so the two must
        // change together.
        switch (i % 4) {
            case 0:
                o.add_component<OnlyUpdate>(j, name);
                break;
            case 1:
                o.add_component<OnlyFixed>(j, name);
                break;
            case 2:
                o.add_component<InheritsUpdate>(j, name);
                break;
            default:
                o.add_component<Quiet>(j, name);
                break;
        }
        made.emplace_back(&o);
    };
    auto expected = [&] {
        Lines lines;
        for (const char* kind : {".fixed", ".update"})
            for (auto& o : made) {
                if (!o) continue;
                const int i = std::stoi(o->name().substr(1));
                const bool fixed = i % 4 == 1, update = i % 4 == 0 || i % 4 == 2;
                if (std::string(kind) == ".fixed" ? fixed : update) lines.push_back(o->name() + kind);
            }
        return lines;
    };
    int next = 0;
    for (; next < 200; ++next) make(next);
    w.step();
    // Counting skips dead entries, so each wave removes one in every so many survivors, starting
    // with the oldest. The first wave takes 67 of 200; the wave of 1000 takes just the front
    // object.
    for (size_t every : {3, 2, 1000, 2, 5}) {
        size_t n = 0;
        for (auto& o : made)
            if (o && n++ % every == 0) w.destroy(*o);
        w.step();
        for (int k = 0; k < 7; ++k) make(next++);
        // This step brings the seven newcomers through their first frame; only the following one
        // is logged and compared.
        w.step();
        j.clear();
        w.step();
        ASSERT_EQ(j.lines, expected()) << "after a wave of one in " << every;
    }
}
