/*
 * Checks when components receive their creation, enable, start, pause and quit callbacks, and in
 * which order across a tree of objects. Probe components write lines such as "A.awake" to a
 * Journal, which the tests clear after setup so that only the change under study remains. Objects
 * come from a scene builder, a template or direct creation: the first two hold callbacks back
 * until the whole tree is built, while direct creation runs them at once. Activation depends on
 * the object's own flag, its ancestors' flags and the component's enabled flag together.
 */
#include <gtest/gtest.h>

#include "support/Probe.h"

using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

namespace {

// Registers the scene without building it; the builder runs at load. C is a child of B, so the
// expected order covers both root objects and a nested one. The journal is captured by reference
// and must outlive the load.
void build_two(bh::World& w, Journal& j) {
    w.scenes().add("Two", [&j](bh::World& world) {
        auto& a = world.create_object("A");
        a.add_component<Probe>(j, "A");
        auto& b = world.create_object("B");
        b.add_component<Probe>(j, "B");
        auto& child = world.create_object("C", &b.transform());
        child.add_component<Probe>(j, "C");
    });
}

}  // namespace

TEST(Lifecycle, SceneRunsAllCreationCallbacksThenAllEnablesThenFirstRunBeforeFirstStep) {
    Journal j;
    bh::World w;
    build_two(w, j);
    ASSERT_TRUE(w.load_scene_now("Two"));
    EXPECT_EQ(j.lines, (Lines{"A.awake", "B.awake", "C.awake", "A.enable", "B.enable", "C.enable"}));
    j.clear();
    // Starts wait for the first frame, and each kind of callback finishes for all three objects
    // before the next kind begins.
    w.step();
    EXPECT_EQ(j.lines, (Lines{"A.start", "B.start", "C.start", "A.fixed", "B.fixed", "C.fixed", "A.update",
                              "B.update", "C.update"}));
}

TEST(Lifecycle, TemplateCallbacksRunInsideInstantiate) {
    Journal j;
    bh::World w;
    bh::Template t("Archer", [&j](bh::GameObject& root) {
        root.add_component<Probe>(j, "root");
        auto& bow = root.world().create_object("Bow", &root.transform());
        bow.add_component<Probe>(j, "bow");
        bow.transform().set_local_position({1, 0, 0});
    });
    auto& holder = w.create_object("Holder");
    holder.transform().set_position({10, 0, 0});
    auto& obj = w.instantiate(t, &holder.transform());
    // The root's callbacks wait until the builder has added the bow, so awake can already rely on
    // the complete tree.
    EXPECT_EQ(j.lines, (Lines{"root.awake", "bow.awake", "root.enable", "bow.enable"}));
    EXPECT_EQ(obj.transform().parent(), &holder.transform());
    // The holder stands at x = 10 and the bow sits 1 along the root's x, giving 11.
    EXPECT_FLOAT_EQ(obj.transform().find("Bow")->position().x, 11);
    j.clear();
    auto& free = w.instantiate(t, bh::Vec3{2, 3, 0}, 90);
    EXPECT_EQ(free.transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(free.transform().position().y, 3);
    // Turned by 90 degrees, the bow's offset (1, 0) becomes (0, 1), so its height is 3 + 1 = 4.
    EXPECT_NEAR(free.transform().find("Bow")->position().y, 4, 1e-5);
    j.clear();
    w.step();
    EXPECT_EQ(j.lines.front(), "root.start");
    // Both instances are still alive, so four start lines fill indexes 0 to 3 and the first
    // physics line is at index 4.
    EXPECT_EQ(j.lines[4], "root.fixed");
}

TEST(Lifecycle, ActivationReachesChildrenAndCallsEachChangeOnce) {
    Journal j;
    bh::World w;
    auto& parent = w.create_object("P");
    parent.add_component<Probe>(j, "P", false);
    auto& child = w.create_object("C", &parent.transform());
    auto& cp = child.add_component<Probe>(j, "C", false);
    j.clear();

    child.set_active(false);
    EXPECT_EQ(j.lines, (Lines{"C.disable"}));
    parent.set_active(false);  // the child is already off: nothing more for it
    EXPECT_EQ(j.lines, (Lines{"C.disable", "P.disable"}));
    child.set_active(true);  // still under an inactive parent
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_EQ(j.lines.size(), 2u);
    parent.set_active(true);
    EXPECT_EQ(j.lines, (Lines{"C.disable", "P.disable", "P.enable", "C.enable"}));
    j.clear();

    // The second call changes nothing and logs nothing. With its component disabled, C stays
    // silent while the parent goes off and on, and its enable line comes only from the last call.
    cp.set_enabled(false);
    cp.set_enabled(false);
    parent.set_active(false);
    parent.set_active(true);
    cp.set_enabled(true);
    EXPECT_EQ(j.lines, (Lines{"C.disable", "P.disable", "P.enable", "C.enable"}));
}

namespace {
// Switches its own object off again while it is being switched off, as a callback may.
class OffAgain : public bh::Component {
  public:
    bh::Component* watched = nullptr;
    // Starts as true so that the test's check for false can pass only if on_disable really ran and
    // looked.
    bool watched_on_after = true;
    void on_disable() override {
        // The flag is already off at this point, yet the nested call must have switched the
        // children off by the time it returns; an early return on an unchanged flag would leave
        // the watched component active.
        game_object().set_active(false);
        watched_on_after = watched->is_active_and_enabled();
    }
};
}  // namespace

TEST(Lifecycle, ReparentingSwitchesTheTreeAndAFlagSetAgainChangesNothing) {
    Journal j;
    bh::World w;
    auto& off = w.create_object("Off");
    off.set_active(false);
    auto& on = w.create_object("On");
    auto& kid = w.create_object("K");
    kid.add_component<Probe>(j, "K", false);
    j.clear();
    kid.set_active(true);
    EXPECT_TRUE(j.lines.empty());
    // Moving under an inactive parent disables the component although the object's own flag stays
    // on, which is why the later move under an active parent enables it again without a set_active
    // call.
    kid.transform().set_parent(&off.transform());
    EXPECT_EQ(j.lines, (Lines{"K.disable"}));
    kid.set_active(true);  // its own flag is on already; the parent keeps it off
    kid.transform().set_parent(&on.transform());
    EXPECT_EQ(j.lines, (Lines{"K.disable", "K.enable"}));

    // Inside the switch-off's callbacks, the same flag set again still reaches the whole tree.
    auto& root = w.create_object("R");
    auto& again = root.add_component<OffAgain>();
    auto& child = w.create_object("C", &root.transform());
    // The pointer has to be set before the root is switched off, because on_disable dereferences
    // it without a null test.
    again.watched = &child.add_component<Probe>(j, "C", false);
    root.set_active(false);
    EXPECT_FALSE(again.watched_on_after);
}

TEST(Lifecycle, ObjectCreatedInactiveGetsCreationCallbackOnFirstActivation) {
    Journal j;
    bh::World w;
    bh::Template t("Hidden", [&j](bh::GameObject& root) {
        // Switched off within the builder, the object leaves instantiate inactive, and awake is
        // put off along with enable until the first activation.
        root.set_active(false);
        root.add_component<Probe>(j, "H", false);
    });
    auto& obj = w.instantiate(t);
    EXPECT_TRUE(j.lines.empty());
    obj.set_active(true);
    EXPECT_EQ(j.lines, (Lines{"H.awake", "H.enable"}));
}

TEST(Lifecycle, ComponentAddedAtRunTimeAndFoundOnObjectAndChildren) {
    Journal j;
    bh::World w;
    auto& root = w.create_object("Root");
    auto& kid = w.create_object("Kid", &root.transform());
    kid.add_component<Probe>(j, "K", false);
    EXPECT_EQ(j.lines, (Lines{"K.awake", "K.enable"}));
    EXPECT_EQ(root.get_component<Probe>(), nullptr);
    EXPECT_NE(root.get_component_in_children<Probe>(), nullptr);
    kid.set_active(false);
    // The search in children passes over inactive objects unless its argument is true.
    EXPECT_EQ(root.get_component_in_children<Probe>(), nullptr);
    EXPECT_NE(root.get_component_in_children<Probe>(true), nullptr);
    EXPECT_EQ(root.transform().child(0), &kid.transform());
    // An index past the last child gives null, so callers can probe without asking for the count
    // first.
    EXPECT_EQ(root.transform().child(1), nullptr);
    EXPECT_EQ(root.transform().find("Kid"), &kid.transform());
}

TEST(Lifecycle, PauseAndQuitReachEveryActiveComponentAndQuitRunsOnce) {
    Journal j;
    bh::World w;
    w.create_object("A").add_component<Probe>(j, "A", false);
    auto& off = w.create_object("Off");
    off.add_component<Probe>(j, "Off", false);
    off.set_active(false);
    j.clear();
    w.application_pause(true);
    w.application_pause(false);
    w.application_quit();
    // The repeated quit adds no line, and the inactive object gets neither pause nor quit.
    w.application_quit();
    EXPECT_EQ(j.lines, (Lines{"A.pause", "A.resume", "A.quit"}));
}
