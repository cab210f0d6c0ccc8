// The later stages' breeds: each kind again in other colours, fighting exactly as its kind does,
// and every monster letter of the shipped tables names a template the main screen has.
#include <gtest/gtest.h>

#include "content/templates/Templates.h"
#include "game/combat/Monster.h"
#include "game/data/ERDTable_Manager.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

// The template list holds the kinds first and their breeds after them in the same order, so the
// breed of kind k sits at k + kMonsterKinds. The size is asserted before the loop, because a
// shorter list would be indexed past its end.
TEST(MonsterBreed, FightsAsItsKindInOtherColours) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    const auto& list = s.gm().EnemyPrefab_List;
    ASSERT_EQ(list.size(), static_cast<size_t>(content::kMonsterTemplates));
    for (int k = 0; k < content::kMonsterKinds; ++k) {
        SCOPED_TRACE(k);
        bh::GameObject& kind = s.h.world.instantiate(list[static_cast<size_t>(k)]);
        bh::GameObject& breed = s.h.world.instantiate(list[static_cast<size_t>(k + content::kMonsterKinds)]);
        const Monster& a = *kind.get_component<Monster>();
        const Monster& b = *breed.get_component<Monster>();
        EXPECT_EQ(a.movingtype, b.movingtype);
        EXPECT_EQ(a.attacktype, b.attacktype);
        EXPECT_EQ(a.attack_interval, b.attack_interval);
        EXPECT_EQ(a.attack_range, b.attack_range);
        EXPECT_EQ(a.moveSpeed, b.moveSpeed);
        EXPECT_NE(kind.name(), breed.name());
        const auto plain = kind.get_components_in_children<bh::SpriteRenderer>();
        const auto tinted = breed.get_components_in_children<bh::SpriteRenderer>();
        // Sprites are compared pairwise by index, so unequal counts must stop the test before
        // tinted[i] is read.
        ASSERT_EQ(plain.size(), tinted.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            const bh::Color p = plain[i]->color, t = tinted[i]->color;
            // One differing channel among red, green and blue is enough; a change of alpha alone
            // does not count as another colour.
            EXPECT_TRUE(p.r != t.r || p.g != t.g || p.b != t.b)
                << "sprite " << i << " keeps its kind's colours";
        }
    }
}

TEST(MonsterBreed, EveryShippedLetterNamesATemplate) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    ASSERT_TRUE(tables && tables->monstertranstable);
    for (const auto& row : tables->monstertranstable->param) {
        // monsterNum is used as an index into EnemyPrefab_List, so it must lie from 0 to size - 1.
        // The row's spelling is printed on failure to find the bad row.
        EXPECT_GE(row.monsterNum, 0) << row.monsterSpelling;
        EXPECT_LT(row.monsterNum, static_cast<int>(s.gm().EnemyPrefab_List.size())) << row.monsterSpelling;
    }
}

}  // namespace
