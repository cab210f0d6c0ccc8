// The three instance rules, on stand-in managers: which one holds the field, which one's object
// goes, and which survives a scene load.
#include <gtest/gtest.h>

#include "game/common/Instance.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using game_common::InstanceRule;

namespace {

// The instance field is static in a template, so each rule gets a field of its own and the
// managers of one rule never touch those of another.
template <InstanceRule Rule>
struct Manager : bh::Component {
    static inline bh::Ref<Manager> instance;
    bool claimed = false;
    void awake() override { claimed = game_common::claim_instance(*this, Rule); }
};

struct Outcome {
    bool second_is_instance;
    bool second_survives_the_frame;
    bool first_survives_a_scene_load;
};

template <InstanceRule Rule>
void expect_rule(Outcome want) {
    SCOPED_TRACE(static_cast<int>(Rule));
    bh::World w;
    // The next scene builds nothing, so a first manager still there after the load can only have
    // been carried over.
    w.scenes().add("Next", [](bh::World&) {});
    auto& first = w.create_object("first").add_component<Manager<Rule>>();
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(Manager<Rule>::instance.get(), &first);

    auto& second = w.create_object("second").add_component<Manager<Rule>>();
    // Taken before the step: the reference turns false once the object is gone, while a plain C++
    // reference would dangle. Reading second.claimed below is still fine, as a losing object goes
    // during the step and not inside awake.
    bh::Ref<bh::GameObject> second_object(&second.game_object());
    EXPECT_EQ(second.claimed, want.second_is_instance);
    EXPECT_EQ(Manager<Rule>::instance.get(), want.second_is_instance ? &second : &first);
    w.step();
    EXPECT_EQ(static_cast<bool>(second_object), want.second_survives_the_frame);

    bh::Ref<Manager<Rule>> first_ref(&first);
    w.load_scene_now("Next");
    EXPECT_EQ(static_cast<bool>(first_ref), want.first_survives_a_scene_load);
}

}  // namespace

TEST(InstanceRules, KeepFirstOverwriteAndSurvive) {
    // Read in the order of Outcome's fields: here the second manager is refused, its object is
    // gone after one step, and the first outlives the load.
    expect_rule<InstanceRule::keep_first_surviving>({false, false, true});
    expect_rule<InstanceRule::keep_first>({false, false, false});
    expect_rule<InstanceRule::overwrite>({true, true, false});
}

TEST(InstanceRules, AdoptingMakesAnInactiveManagerTheInstanceWithoutItsCreation) {
    bh::World w;
    auto& o = w.create_object("inactive");
    // Must come before add_component, since on an active object awake would run and claim the
    // field by itself.
    o.set_active(false);
    auto& m = o.add_component<Manager<InstanceRule::keep_first_surviving>>();
    EXPECT_FALSE(m.claimed) << "an inactive object's component is not created yet";
    game_common::adopt_instance(m);
    EXPECT_EQ(Manager<InstanceRule::keep_first_surviving>::instance.get(), &m);
    EXPECT_EQ(&o.scene(), &w.current_scene()) << "adopting moves nothing";
}
