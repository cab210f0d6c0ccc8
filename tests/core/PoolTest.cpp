// A pooled template's trees: taken again with the callbacks and the place in every list a new
// tree has, with the parts destroyed in their last life back, and made afresh whenever a tree
// cannot be kept as it was built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Probe.h"

using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

namespace {

/// Counts to its own frames: what a life changes.
class Counter : public bh::Component {
  public:
    int frames = 0;
    int authored = 0;
    void update() override { ++frames; }
};

/// Holds what cannot be copied, so a tree with one cannot be kept.
class Owner : public bh::Component {
  public:
    std::unique_ptr<int> held = std::make_unique<int>(1);
};

bh::Template pooled(Journal& j) {
    return {"Thing",
            [&j](bh::GameObject& root) {
                root.add_component<Probe>(j, "R", false);
                root.add_component<Counter>().authored = 7;
                auto& child = root.world().create_object("Child", &root.transform());
                child.transform().set_local_position({1, 2, 0});
                child.add_component<Probe>(j, "C", false);
                child.add_component<Counter>();
            },
            bh::Reuse::Pooled};
}

TEST(Pool, ATakenTreeGetsTheCallbacksAndPlacesOfANewOneAndItsLostPartsBack) {
    Journal j;
    bh::World w;
    const bh::Template t = pooled(j);
    auto& first = w.instantiate(t);
    auto& child = first.transform().child(0)->game_object();
    for (int f = 0; f < 3; ++f) w.step();
    Counter* lost = child.get_component<Counter>();
    w.destroy(*lost);  // destroyed in this life: the next one has it again
    child.transform().set_local_position({5, 5, 0});
    first.set_tag("Changed");
    w.step();
    EXPECT_EQ(child.components().size(), 1u);
    auto& other = w.create_object("Other");  // made between the two lives
    w.destroy(first);
    j.clear();
    w.step();
    EXPECT_EQ(j.lines, (Lines{"R.disable", "C.disable", "R.destroy", "C.destroy"}));
    EXPECT_EQ(w.pooled_count(t), 1u);

    j.clear();
    auto& again = w.instantiate(t, {3, 0, 0}, 0);
    ASSERT_EQ(&again, &first);
    EXPECT_EQ(w.pooled_count(t), 0u);
    EXPECT_EQ(j.lines, (Lines{"R.awake", "C.awake", "R.enable", "C.enable"}));
    EXPECT_GT(again.id(), other.id()) << "numbered after everything made before it";
    EXPECT_EQ(again.tag(), "Untagged");
    EXPECT_EQ(again.transform().position().x, 3);
    ASSERT_EQ(child.components().size(), 2u);
    EXPECT_EQ(child.get_component<Counter>(), lost) << "the lost part came back";
    EXPECT_EQ(child.transform().local_position().x, 1);
    EXPECT_EQ(again.get_component<Counter>()->frames, 0);
    EXPECT_EQ(again.get_component<Counter>()->authored, 7);
    j.clear();
    w.step();
    EXPECT_EQ(j.lines, (Lines{"R.start", "C.start"}));
    EXPECT_EQ(again.get_component<Counter>()->frames, 1);
    // Listed last, as a new object is.
    const auto& objects = w.current_scene().objects();
    std::vector<const bh::GameObject*> order;
    for (const auto& o : objects)
        if (o) order.push_back(o.get());
    EXPECT_EQ(order, (std::vector<const bh::GameObject*>{&other, &again, &child}));
}

TEST(Pool, ATreeThatLosesAnObjectOrCannotBeCopiedIsMadeAfresh) {
    Journal j;
    bh::World w;
    const bh::Template t = pooled(j);
    auto& first = w.instantiate(t);
    w.step();
    w.destroy(first.transform().child(0)->game_object());  // the tree is no longer what was built
    w.step();
    w.destroy(first);
    w.step();
    EXPECT_EQ(w.pooled_count(t), 0u);

    const bh::Template odd{"Odd", [](bh::GameObject& root) { root.add_component<Owner>(); },
                           bh::Reuse::Pooled};
    for (int life = 0; life < 2; ++life) {
        bh::Ref<bh::GameObject> made = &w.instantiate(odd);
        EXPECT_TRUE(made->get_component<Owner>()->held);
        w.destroy(*made);
        w.step();
        EXPECT_FALSE(made);
        EXPECT_EQ(w.pooled_count(odd), 0u);
    }
}

}  // namespace
