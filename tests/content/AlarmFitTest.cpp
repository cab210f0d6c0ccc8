// Alarm texts keep their words whole and their band on the screen.
#include <gtest/gtest.h>

#include "content/views/AlarmFit.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "platform/core/World.h"
#include "tests/content/MainScreen.h"

namespace {

TEST(AlarmFit, EstimatesTheLinesOfAWrappedText) {
    struct Case {
        const char* text;
        int size;
        float width;
        int lines;
    };
    // The ten letters without a space must still count as two lines, so a word wider than the box
    // is split in the estimate. Two lines of 30 hold 60, which puts a letter at size 10 somewhere
    // between 3 and 6 wide.
    for (const Case& c : {Case{"LAST STAGE!", 52, 900, 1}, Case{"광고를 보셨군요", 52, 900, 1},
                          Case{"Open At STAGE 17", 52, 900, 1}, Case{"aaaa bbbb", 10, 30, 2},
                          Case{"aaaaaaaaaa", 10, 30, 2}, Case{"", 52, 900, 1}})
        EXPECT_EQ(content::estimated_lines(c.text, c.size, c.width), c.lines) << c.text;
    EXPECT_GE(
        content::estimated_lines(
            "A much longer message that a player should read in one piece without words broken", 52, 900),
        3);
}

TEST(AlarmFit, ALongAlarmGetsATallerBandAndAVeryLongOneSmallerWords) {
    content_tests::MainScreen s;
    ASSERT_TRUE(s.load());
    s.step();
    bh::Transform& parent = UIs::instance->Temptext_Parent_Obj->transform();
    // The new alarm is found as the parent's last child, so nothing else may be added there
    // between the call and the lookup. The frame stepped first gives the fit time to act before
    // the band is measured.
    auto band_of = [&](const std::string& words) {
        UIs::instance->create_alarmtext(words);
        s.step();
        bh::GameObject& alarm = parent.child(parent.child_count() - 1)->game_object();
        return alarm.get_component<content::AlarmFit>();
    };
    content::AlarmFit* short_one = band_of("LAST STAGE!");
    const float one_line = short_one->get_component<bh::RectTransform>()->size_delta().y;
    content::AlarmFit* longer = band_of("A much longer message that a player should read in one piece");
    EXPECT_GT(longer->get_component<bh::RectTransform>()->size_delta().y, one_line);
    // The size is still 52 here, so extra lines are met with a taller band first and smaller words
    // come only after that.
    EXPECT_EQ(longer->text->font_size, 52);
    std::string very_long;
    // Twelve times 17 characters makes 204, far more than the longer text above.
    for (int i = 0; i < 12; ++i) very_long += "many words again ";
    content::AlarmFit* huge = band_of(very_long);
    EXPECT_LT(huge->text->font_size, 52);
    EXPECT_LE(huge->get_component<bh::RectTransform>()->size_delta().y, 720);
}

}  // namespace

namespace {

bool overlap(const bh::Rect& a, const bh::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: a band ending at y
    // 10 and a ribbon starting at y 10 give 10 < 10, which is false.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(AlarmFit, AnAlarmOverTheResultPanelNeverCoversItsRibbon) {
    content_tests::MainScreen s;
    ASSERT_TRUE(s.load());
    s.step();
    GameManager::instance->to_GameVictory();
    s.step(2);
    bh::GameObject* ribbon = s.h.world.find("Banner");
    ASSERT_TRUE(ribbon && ribbon->active_in_hierarchy());
    const bh::Rect title = ribbon->get_component<bh::RectTransform>()->screen_rect();
    bh::Transform& parent = UIs::instance->Temptext_Parent_Obj->transform();
    UIs::instance->create_alarmtext("You watched an ad");
    // The reference turns null once the alarm is destroyed, which is what ends the loop below.
    bh::Ref<bh::GameObject> alarm = &parent.child(parent.child_count() - 1)->game_object();
    int frames = 0;
    for (; alarm && frames < 200; ++frames) {
        s.step();
        // The step just taken may have removed the alarm, so it is checked again before its
        // rectangle is read.
        if (!alarm) break;
        const bh::Rect band = alarm->get_component<bh::RectTransform>()->screen_rect();
        ASSERT_FALSE(overlap(band, title)) << "frame " << frames << ": the band reaches the ribbon";
    }
    // Without this an alarm that vanished at once would pass, as no frame would have been
    // compared.
    EXPECT_GT(frames, 60) << "the alarm lived its time on screen";
}

}  // namespace
