// The tools that write what a person looks at and what a test replays:
//   bowhold shots DIR [--stage N] [--bow N] [--lang ko]   the main screen's moments, the shop and its
//                                                        buy window as PNG
//   bowhold record-first-win FILE              the bot's input up to its first victory
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "tests/content/GameSceneHarness.h"
#include "tests/support/CommandLine.h"

namespace {

namespace fs = std::filesystem;

struct ToolFolder {
    fs::path dir = fs::temp_directory_path() / ("bowhold-look-" + std::to_string(::getpid()));
    ToolFolder() { fs::remove_all(dir); }
    ~ToolFolder() { fs::remove_all(dir); }
};

TEST(LookTools, ShotsWritesTheMainScreensFourMomentsAsPictures) {
    ToolFolder f;
    ASSERT_EQ(testing_support::run_app({"shots", f.dir.string(), "--lang", "en"}), 0);
    std::string battle, paused;
    for (const char* name : {"tap.png", "battle.png", "paused.png", "result.png", "shop.png", "buy.png"}) {
        const std::string png = testing_support::slurp(f.dir / name);
        ASSERT_GT(png.size(), 1000u) << name;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        if (std::string(name) == "battle.png") battle = png;
        if (std::string(name) == "paused.png") paused = png;
    }
    EXPECT_NE(battle, paused) << "the veil is in the paused picture";
    EXPECT_EQ(testing_support::run_app({"shots", f.dir.string(), "--lang", "fr"}), 2);
}

TEST(LookTools, TheRecordedFirstWinReplaysToAVictory) {
    ToolFolder f;
    const fs::path script = f.dir / "first.input";
    ASSERT_EQ(testing_support::run_app({"record-first-win", script.string()}), 0);
    auto events = bh::load_input_script(script.string());
    ASSERT_TRUE(events) << events.error;
    content_tests::GameSceneHarness h(7);
    h.world.service<bh::Input>()->set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    ASSERT_TRUE(h.load());
    ASSERT_TRUE(
        h.run_until([] { return GameManager::instance->Scenestate == SCENE_STATE::GAMEVICTORY; }, 2000));
    EXPECT_EQ(Savedatamanager::instance->Userdata->Get_stageNum(), 1);
}

}  // namespace
