// The main screen changes its scenery every ten stages, and only between battles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Tables.h"
#include "content/views/Scenery.h"
#include "content/views/StageLabel.h"
#include "game/battle/GameManager.h"
#include "game/data/Userdata_DefeatEventData.h"
#include "platform/core/World.h"
#include "tests/content/MainScreen.h"

namespace {

using content::Scenery;
using content_tests::MainScreen;

TEST(Scenery, EachRunOfTenStagesHasItsLookAndTheLooksRepeat) {
    struct Case {
        int32_t stage;
        size_t look;
    };
    // The look is the stage's ten modulo the number of looks: 49 is in ten 4 and gives look 4,
    // while 50 is in ten 5 and wraps to 0. A stage below zero gets the first look.
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{49, 4},
                          Case{50, 0}, Case{-1, 0}})
        EXPECT_EQ(Scenery::look_for(c.stage, 5), c.look) << c.stage;
    EXPECT_EQ(Scenery::look_for(30, 0), 0u) << "no looks: nothing to pick";
}

/// The sky's picture on the main screen started at `stage`.
struct SceneryScreen {
    // The screen owns the world that the scenery pointer leads into, so the pointer is good only
    // as long as this struct lives.
    MainScreen s;
    Scenery* scenery = nullptr;
    explicit SceneryScreen(int32_t stage) {
        // The record must be written before load(), which starts the screen from it.
        s.save_record([stage](UserDataClass& r) {
            r.Set_stageNum(stage);
            for (int given : {9, 24}) {  // the gifts are taken, so no gift window waits over the screen
                auto e = std::make_shared<Userdata_DefeatEventData>();
                e->stageNum = given;
                e->is_activated = true;
                r.UserEventList.push_back(e);
            }
        });
        EXPECT_TRUE(s.load());
        s.step();
        scenery = s.h.world.find("Sky")->get_component<Scenery>();
    }
    std::string sky() const { return scenery->sky->sprite->path; }
};

TEST(Scenery, StagesOneElevenAndTwentyOneShowThreeSkies) {
    // Each screen is a temporary that ends with its own initializer. The path is returned by value
    // and so outlives it.
    const std::string first = SceneryScreen(0).sky(), eleventh = SceneryScreen(10).sky(),
                      twenty_first = SceneryScreen(20).sky();
    EXPECT_NE(first, eleventh);
    EXPECT_NE(eleventh, twenty_first);
    EXPECT_NE(first, twenty_first);
    EXPECT_EQ(SceneryScreen(9).sky(), first);
}

TEST(Scenery, AVictoryIntoTheNextTenChangesTheSkyAtTheNextTapToStart) {
    // Saved stages count from 0, so 19 is the last of the second ten and a single win crosses into
    // the third.
    SceneryScreen screen(19);
    const std::string before = screen.sky();
    screen.s.start_battle();
    screen.s.win_with_flag();
    ASSERT_EQ(MainScreen::record().Get_stageNum(), 20);
    screen.s.step(5);
    EXPECT_EQ(screen.sky(), before) << "not behind the result panel";
    // The record already says 20 here; the sky follows only once this state is entered and a frame
    // has run.
    MainScreen::gm().to_TAPTOSTART();
    screen.s.step();
    EXPECT_NE(screen.sky(), before);
    EXPECT_EQ(screen.sky(), SceneryScreen(20).sky());
}

}  // namespace

namespace {

TEST(Scenery, TheEndOfTheRoadKeepsTheLastStagesLookAndSaysAllClear) {
    content::DesignTables tables;  // the stage table's length is the designers' to change
    ASSERT_TRUE(content::check_tables_at_startup(tables).empty());
    int32_t last = -1;
    // Without an end row, last stays -1 and the check below stops the test before last - 1 is used
    // as a stage.
    for (const auto& row : tables.stageTable->param)
        if (row.isLast) last = row.stageNum;
    ASSERT_GT(last, 0);
    auto title_of = [](SceneryScreen& screen) {
        return screen.s.h.world.find("Stage")->get_component<content::StageLabel>()->text->text;
    };
    std::string last_sky;
    {
        SceneryScreen before(last - 1);
        last_sky = before.sky();
        EXPECT_EQ(title_of(before), "STAGE " + std::to_string(last));
    }
    SceneryScreen end(last);
    // With an end row at 50 and five looks, the plain rule would give look 0 here but 4 for stage
    // 49.
    EXPECT_EQ(end.sky(), last_sky) << "no wrap back to the first backdrop";
    EXPECT_EQ(title_of(end), "ALL CLEAR!");
    // The end row is not played: stages 0 to last - 1 make exactly last stages, so nothing is
    // added.
    EXPECT_EQ(end.s.h.world.find("Cleared")->get_component<bh::Text>()->text,
              std::to_string(last) + " stages cleared");
}

}  // namespace
