#include <gtest/gtest.h>

#include <string>

#include "platform/core/EnabledRegistry.h"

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
