// The fire, bomb and thunder bows played on the real main screen by the bot: their area effects
// reach monsters besides the one an arrow strikes, and the battle is won.
// With BOWHOLD_EFFECT_SHOTS=<folder> the run also writes PNGs of the blasts and burns to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/bots/Autoplay.h"
#include "game/battle/GameManager.h"
#include "game/combat/firearroweffect.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "game/data/stage_Table.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

struct PlayCase {
    int bowNum;
    const char* event;   // what the area effect traces
    const char* visual;  // the object it leaves on screen; none for the flame
};

/// True while something worth a picture is on screen: a blast, or a flame with monsters in reach.
bool worth_a_shot(bh::World& w, const PlayCase& c) {
    if (c.visual) return w.find(c.visual) != nullptr;
    bool burning = false;
    w.for_each_object([&](bh::GameObject& o) {
        if (auto* f = o.get_component<firearroweffect>()) burning = burning || !f->monsterlist.empty();
    });
    return burning;
}

class EffectsPlay : public ::testing::TestWithParam<PlayCase> {};

/// The largest "hits" of the traced lines of `event`, and how many there were.
constexpr int kPairsStage = 13;

std::pair<int, int> best_hits(const std::string& path, const std::string& event) {
    std::ifstream in(path);
    int best = -1, count = 0;
    const std::string key = "\"event\":\"" + event + "\"";
    for (std::string line; std::getline(in, line);) {
        if (line.find(key) == std::string::npos) continue;
        ++count;
        auto at = line.find("\"hits\":");
        if (at != std::string::npos) best = std::max(best, std::stoi(line.substr(at + 7)));
    }
    return {best, count};
}

TEST_P(EffectsPlay, TheBotWinsAStageAndTheAreaHurtsMonstersBesideTheStruckOne) {
    const PlayCase c = GetParam();
    const char* shots = std::getenv("BOWHOLD_EFFECT_SHOTS");
    const std::string trace_path =
        (std::filesystem::temp_directory_path() /
         ("bowhold-effects-play-" + std::to_string(::getpid()) + "-" + std::to_string(c.bowNum) + ".jsonl"))
            .string();
    {
        GameSceneHarness h(11, shots != nullptr, trace_path);
        app::install_autoplay(h.world);
        ASSERT_TRUE(h.load());
        // Stage 13 sends some of its slimes in pairs; its start level is the one it is made for.
        UserDataClass& ud = *Savedatamanager::instance->Userdata;
        ud.Set_stageNum(kPairsStage);
        ud.Set_STRlV(game_common::stage_row(kPairsStage)->startSTRlv);
        ud.Set_selectedBowNum(c.bowNum);
        GameManager::instance->currentBowchar->set_Bow(c.bowNum);

        int shot_count = 0;
        bool won = false;
        for (int frame = 0; frame < 3000 && !won; ++frame) {
            h.world.step();
            won = GameManager::instance->Scenestate == SCENE_STATE::GAMEVICTORY;
            if (shots && shot_count < 4 && frame % 5 == 0 && worth_a_shot(h.world, c)) {
                h.shoot(std::string(shots) + "/effect_" + std::to_string(c.bowNum) + "_" +
                        std::to_string(shot_count++) + ".png");
            }
        }
        EXPECT_TRUE(won) << "bow " << c.bowNum;
        EXPECT_EQ(ud.Get_stageNum(), kPairsStage + 1);
    }
    auto [best, count] = best_hits(trace_path, c.event);
    std::filesystem::remove(trace_path);
    RecordProperty("events", count);
    RecordProperty("most_hits", best);
    EXPECT_GT(count, 0) << c.event;
    // A blast's entries include the struck monster; a second one means a neighbour was hit too.
    // A burn never includes a struck monster, since burning ends at the hit.
    EXPECT_GE(best, c.bowNum == 3 ? 1 : 2) << c.event;
}

INSTANTIATE_TEST_SUITE_P(FireBombThunder, EffectsPlay,
                         ::testing::Values(PlayCase{3, "burn", nullptr}, PlayCase{4, "blast", "BombObj"},
                                           PlayCase{5, "blast", "ThunderObj"}),
                         [](const auto& info) { return std::to_string(info.param.bowNum); });

}  // namespace
