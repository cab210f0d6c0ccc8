#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EnabledRegistry.h"
#include "platform/core/OrderedRefs.h"

namespace {

class Marked : public bh::Component {
  public:
    void on_enable() override { bh::EnabledRegistry<Marked>::add(*this); }
    void on_disable() override { bh::EnabledRegistry<Marked>::remove(*this); }
};

std::string listed(const bh::World& w) {
    std::string out;
    for (const auto& m : bh::EnabledRegistry<Marked>::of(w)) out += m->game_object().name();
    return out;
}

}  // namespace

// Entries leave from anywhere in the list, by disabling, deactivating or destroying, several
// between two reads; those that stay keep the order they came on in, and one that comes back
// joins at the end.
TEST(EnabledRegistry, LeavesFromAnyPlaceAndKeepsTheOrderOfTheRest) {
    bh::World w;
    for (const char* name : {"a", "b", "c", "d", "e"}) w.create_object(name).add_component<Marked>();
    EXPECT_EQ(listed(w), "abcde");
    w.find("b")->get_component<Marked>()->set_enabled(false);
    w.find("d")->set_active(false);
    EXPECT_EQ(listed(w), "ace");
    w.destroy(*w.find("a"));
    w.step();
    w.find("b")->get_component<Marked>()->set_enabled(true);
    EXPECT_EQ(listed(w), "ceb");
    w.find("c")->get_component<Marked>()->set_enabled(false);
    w.find("e")->get_component<Marked>()->set_enabled(false);
    w.find("c")->get_component<Marked>()->set_enabled(true);
    EXPECT_EQ(listed(w), "bc");
    bh::World other;
    EXPECT_EQ(listed(other), "");
}

// Many leave between reads, from the front, the middle and the back, enough for the list to
// close up; the rest keep their order, an entry whose target is gone stays listed as none until
// it is taken out, and one taken out twice is taken out once.
TEST(OrderedRefs, KeepsTheOrderOfTheRestWhateverLeaves) {
    bh::World w;
    std::vector<Marked*> made;
    for (int i = 0; i < 60; ++i) made.push_back(&w.create_object(std::to_string(i)).add_component<Marked>());
    bh::OrderedRefs<Marked> list;
    for (Marked* m : made) list.push_back(m);
    auto names = [&list] {
        std::string out;
        for (const auto& m : list) out += (m ? m->game_object().name() : std::string("-")) + " ";
        return out;
    };
    std::string want;
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0 && i < 50) want += std::to_string(i) + " ";
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0 || i >= 50) {
            EXPECT_TRUE(list.erase(made[static_cast<size_t>(i)]));
        }
    }
    EXPECT_FALSE(list.erase(made[0])) << "already out";
    list.tidy();
    EXPECT_EQ(names(), want);
    EXPECT_EQ(list.size(), 33u);

    w.destroy(made[4]->game_object());
    w.step();
    EXPECT_EQ(names(), "1 2 - " + want.substr(6));
    EXPECT_EQ(list.size(), 33u);
    EXPECT_TRUE(list.erase(bh::Ref<Marked>()));
    EXPECT_FALSE(list.erase(bh::Ref<Marked>())) << "no entry whose target is gone is left";
    list.push_back(made[0] = &w.create_object("new").add_component<Marked>());
    list.tidy();
    EXPECT_EQ(names(), "1 2 " + want.substr(6) + "new ");
    EXPECT_EQ(list.front()->game_object().name(), "1");
}

// Emptied front to back, as a battle's end empties its monsters, with the list tidied after each
// as the game does: the front is always the oldest still listed, and the list takes newcomers
// again once empty.
TEST(OrderedRefs, EmptiedFromTheFrontGivesEachOldestInTurn) {
    bh::World w;
    std::vector<Marked*> made;
    for (int i = 0; i < 100; ++i) made.push_back(&w.create_object(std::to_string(i)).add_component<Marked>());
    bh::OrderedRefs<Marked> list;
    for (Marked* m : made) list.push_back(m);
    for (int i = 0; i < 100; ++i) {
        ASSERT_FALSE(list.empty());
        ASSERT_EQ(list.front().get(), made[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(list.erase(list.front()));
        list.tidy();
    }
    EXPECT_TRUE(list.empty());
    list.push_back(made[7]);
    list.push_back(made[3]);
    EXPECT_EQ(list.front().get(), made[7]);
    EXPECT_EQ(list.size(), 2u);
}

// A list that is never read, as the canvases' in a long game: monsters come and go by the
// thousand, and the list holds room for about as many as are listed at once, in their order.
TEST(OrderedRefs, ComingAndGoingWithoutAReadDoesNotGrowTheList) {
    bh::World w;
    std::vector<Marked*> stay, pass;
    for (int i = 0; i < 3; ++i)
        stay.push_back(&w.create_object("s" + std::to_string(i)).add_component<Marked>());
    for (int i = 0; i < 8; ++i)
        pass.push_back(&w.create_object("p" + std::to_string(i)).add_component<Marked>());
    bh::OrderedRefs<Marked> list;
    for (Marked* m : stay) list.push_back(m);
    for (int round = 0; round < 10000; ++round) {
        Marked* m = pass[static_cast<size_t>(round) % pass.size()];
        list.push_back(m);
        EXPECT_TRUE(list.erase(m));
    }
    EXPECT_LE(list.slots_held(), 64u);
    list.push_back(pass[0]);
    std::string names;
    for (const auto& m : list) names += m->game_object().name();
    EXPECT_EQ(names, "s0s1s2p0");
}
