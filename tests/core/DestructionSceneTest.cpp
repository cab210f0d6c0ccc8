#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "support/Probe.h"

using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

TEST(Destruction, IsDeferredToFrameEndTakesChildrenAndClearsReferences) {
    Journal j;
    bh::World w;
    auto& parent = w.create_object("P");
    parent.add_component<Probe>(j, "P", false);
    auto& child = w.create_object("C", &parent.transform());
    auto& cp = child.add_component<Probe>(j, "C", false);
    bh::Ref<bh::GameObject> pref(&parent), cref(&child);
    bh::Ref<Probe> probe_ref(&cp);
    w.step();
    j.clear();

    w.destroy(parent);
    w.destroy(parent);  // asking twice destroys once
    EXPECT_TRUE(pref) << "still there until the frame ends";
    EXPECT_TRUE(j.lines.empty());
    w.step();
    EXPECT_EQ(j.lines, (Lines{"P.disable", "C.disable", "P.destroy", "C.destroy"}));
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(w.object_count(), 0u);
}

TEST(Destruction, SingleComponentAndDelayedObject) {
    Journal j;
    bh::World w;
    auto& obj = w.create_object("O");
    auto& a = obj.add_component<Probe>(j, "A", false);
    obj.add_component<Probe>(j, "B", false);
    bh::Ref<Probe> aref(&a);
    w.step();
    j.clear();
    w.destroy(a);
    w.step();
    EXPECT_EQ(j.lines, (Lines{"A.disable", "A.destroy"}));
    EXPECT_FALSE(aref);
    EXPECT_EQ(obj.components().size(), 1u);

    j.clear();
    bh::Ref<bh::GameObject> oref(&obj);
    w.destroy(obj, 0.1f);
    for (int i = 0; i < 4; ++i) w.step();
    EXPECT_TRUE(oref);
    w.step();
    EXPECT_FALSE(oref);
    EXPECT_EQ(j.lines, (Lines{"B.disable", "B.destroy"}));
}

namespace {
// The singleton rule: the first one keeps itself across scene loads, a later one removes its object.
class Keeper : public bh::Component {
  public:
    static inline bh::Ref<Keeper> instance;
    explicit Keeper(Journal& j) : j_(&j) {}
    void awake() override {
        if (instance && instance.get() != this) {
            j_->add("duplicate destroys itself");
            world().destroy(game_object());
            return;
        }
        instance = this;
        world().dont_destroy_on_load(game_object());
    }

  private:
    Journal* j_;
};
}  // namespace

// Objects leave their scene from wherever it holds them, also after earlier departures have closed
// the list up and after a move into the persistent scene; the rest keep their creation order.
TEST(Destruction, ObjectsLeaveFromAnyPlaceAndTheRestKeepTheirOrder) {
    bh::World w;
    std::map<std::string, bh::GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) made[name] = &w.create_object(name);
    auto names = [&w] {
        std::string out;
        w.for_each_object([&](bh::GameObject& o) { out += o.name(); });
        return out;
    };
    w.dont_destroy_on_load(*made["d"]);
    w.dont_destroy_on_load(*made["b"]);
    EXPECT_EQ(names(), "dbacef");
    w.destroy(*made["a"]);
    w.destroy(*made["d"]);
    w.step();
    EXPECT_EQ(names(), "bcef");
    w.destroy(*made["f"]);
    w.destroy(*made["b"]);
    w.destroy(*made["c"]);
    w.step();
    EXPECT_EQ(names(), "e");
    EXPECT_EQ(w.find("e"), made["e"]);
    EXPECT_EQ(w.object_count(), 1u);
}

TEST(Scenes, LoadKeepsSurvivorsDestroysTheRestAndDuplicatesRemoveThemselves) {
    Journal j;
    bh::World w;
    Keeper::instance = nullptr;
    auto build = [&j](bh::World& world) {
        auto& k = world.create_object("Keeper");
        k.add_component<Keeper>(j);
        auto& child = world.create_object("KeeperChild", &k.transform());
        child.add_component<Probe>(j, "keeper child", false);
        world.create_object("Ground").add_component<Probe>(j, "ground", false);
    };
    w.scenes().add("GameScene", build);
    w.scenes().add("CharacterShopScene", build);
    ASSERT_TRUE(w.load_scene_now("GameScene"));
    bh::Ref<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first);
    w.step();
    j.clear();

    w.load_scene("CharacterShopScene");
    w.step();
    EXPECT_EQ(w.current_scene().name(), "CharacterShopScene");
    EXPECT_TRUE(first) << "the survivor is still there";
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_NE(first->game_object().transform().find("KeeperChild"), nullptr) << "its children came along";
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "duplicate destroys itself"), 1);
    EXPECT_EQ(j.lines.front(), "ground.disable") << "the old scene goes first";
    w.step();  // the duplicate's own destruction happens at the end of the next frame
    int keepers = 0;
    w.for_each_object([&](bh::GameObject& o) { keepers += o.name() == "Keeper"; });
    EXPECT_EQ(keepers, 1);
    EXPECT_NE(w.find("Ground"), nullptr);
    EXPECT_FALSE(w.load_scene_now("NoSuchScene"));
    Keeper::instance = nullptr;
}

TEST(Scenes, ComponentsUnloadedBeforeTheirFirstRunAreNeverStarted) {
    Journal j;
    bh::World w;
    w.scenes().add("First",
                   [&j](bh::World& world) { world.create_object("A").add_component<Probe>(j, "A", false); });
    w.scenes().add("Second",
                   [&j](bh::World& world) { world.create_object("B").add_component<Probe>(j, "B", false); });
    ASSERT_TRUE(w.load_scene_now("First"));
    ASSERT_TRUE(w.load_scene_now("Second"));  // A goes before its first frame
    j.clear();
    w.step();
    EXPECT_EQ(j.lines, (Lines{"B.start"}));
}

// A crowd thinned in waves, small and large, so the lists close up at some frames and only gain
// gaps at others: each frame the rest step and update in creation order, and a survivor, or one of its
// components, can still be destroyed after its list has moved it.
TEST(Destruction, ACrowdThinnedInWavesKeepsItsUpdateOrder) {
    Journal j;
    bh::World w;
    std::vector<bh::Ref<bh::GameObject>> crowd;
    std::vector<std::string> alive;
    for (int i = 0; i < 120; ++i) {
        const std::string name = "m" + std::to_string(i);
        auto& o = w.create_object(name);
        o.add_component<Probe>(j, name);
        o.add_component<Probe>(j, name + "'", false);
        crowd.emplace_back(&o);
        alive.push_back(name);
    }
    w.step();
    // Every how many of the survivors goes in each wave.
    for (size_t every : {40, 3, 50, 2, 7, 2, 1000, 2}) {
        std::vector<std::string> kept;
        size_t n = 0;
        for (auto& o : crowd) {
            if (!o) continue;
            if (n++ % every == 0) {
                w.destroy(*o);
            } else {
                kept.push_back(o->name());
            }
        }
        alive = kept;
        w.step();
        j.clear();
        w.step();
        Lines calls;
        for (const char* kind : {".fixed", ".update"})
            for (const auto& name : alive) calls.push_back(name + kind);
        ASSERT_EQ(j.lines, calls) << "after a wave of one in " << every;
        std::vector<std::string> listed;
        w.for_each_object([&](bh::GameObject& o) { listed.push_back(o.name()); });
        ASSERT_EQ(listed, alive);
    }
    ASSERT_FALSE(alive.empty());
    bh::GameObject* last = w.find(alive.back());
    ASSERT_TRUE(last);
    w.destroy(*last->get_component<Probe>());
    j.clear();
    w.step();
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), alive.back() + ".destroy"), 1);
    EXPECT_EQ(last->components().size(), 1u);
}
