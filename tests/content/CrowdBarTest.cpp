// A crowd of monsters keeps its HP bars apart, and the bar of the monster hit last is on top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/views/CrowdBar.h"
#include "game/combat/Monster.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "tests/content/MainScreen.h"

namespace {

using content::CrowdBar;
using content_tests::MainScreen;

/// Twelve of the first monster kind standing close in a row on the field, as a crowd piles up
/// before the column, each a little under half a bar's width from the next. Before the battle, so
/// that no monster of the wave walks in among them.
struct Crowd {
    MainScreen s;
    std::vector<CrowdBar*> bars;

    Crowd() {
        EXPECT_TRUE(s.load());
        for (int i = 0; i < 12; ++i) {
            bh::GameObject& m = s.h.world.instantiate(s.gm().EnemyPrefab_List[0]);
            m.transform().set_position({2.0f + 0.45f * static_cast<float>(i), 0.5f, 0});
            m.get_component<Monster>()->register_(100);
            bars.push_back(m.get_component<CrowdBar>());
        }
        s.step(30);  // they land, and the bars settle into their lanes
    }
    static bh::Vec2 drawn(const CrowdBar* b) { return b->bar->transform().position().xy(); }
    static int order(const CrowdBar* b) { return b->bar->get_component<bh::Canvas>()->sort_order(); }
};

TEST(CrowdBar, BarsOfACrowdStepApartAndReturnWhenItThins) {
    Crowd c;
    int raised = 0;
    for (size_t i = 0; i < c.bars.size(); ++i) {
        const CrowdBar* a = c.bars[i];
        raised += a->lane() > 0;
        EXPECT_NEAR(Crowd::drawn(a).x, a->transform().position().x, 0.01f) << "bars move up only";
        for (size_t j = i + 1; j < c.bars.size(); ++j) {
            const bh::Vec2 p = Crowd::drawn(a), q = Crowd::drawn(c.bars[j]);
            if (std::abs(p.x - q.x) < CrowdBar::kBarWidth) {
                EXPECT_GE(std::abs(p.y - q.y), CrowdBar::kBarHeight * 0.99f) << i << " covers " << j;
            }
        }
    }
    EXPECT_GT(raised, 0);

    // Once its neighbours are gone, a bar goes back down to its place.
    for (size_t i = 0; i + 1 < c.bars.size(); ++i) c.bars[i]->monster->TakeDamage(1000);
    c.s.step(120);
    const CrowdBar* last = c.bars.back();
    EXPECT_EQ(last->lane(), 0);
    EXPECT_NEAR(Crowd::drawn(last).y, last->transform().position().y + last->rest.y, 1e-3f);
}

TEST(CrowdBar, TheMonsterHitLastHasItsBarOnTopUnderTheDamageTexts) {
    Crowd c;
    auto front = [&c] {
        std::vector<size_t> out;
        for (size_t i = 0; i < c.bars.size(); ++i)
            if (Crowd::order(c.bars[i]) > 0) out.push_back(i);
        return out;
    };
    EXPECT_TRUE(front().empty());
    c.bars[6]->monster->TakeDamage(1);
    EXPECT_EQ(front(), std::vector<size_t>{6});
    c.bars[2]->monster->TakeDamage(1);
    EXPECT_EQ(front(), std::vector<size_t>{2});
    const bh::GameObject& text = c.s.h.world.instantiate(c.s.gm().DAMAGE_OBJ);
    EXPECT_GT(text.get_component<bh::Canvas>()->sort_order(), Crowd::order(c.bars[2]));
}

}  // namespace
