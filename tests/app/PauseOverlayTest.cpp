/*
 * Steps a world by hand with one scripted press during a pause and one after it, and checks that
 * the pause overlay keeps the first from both the button and the game's own input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PlatformOverlay.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/UiFixture.h"

namespace {

TEST(PauseOverlay, WhilePausedAPressReachesNeitherTheUiNorTheGame) {
    bh::World world;
    bh::Input& input = bh::install_input(world);
    auto events = bh::parse_input_script("2 down 640 360\n3 up 640 360\n5 down 640 360\n6 up 640 360\n", "t");
    ASSERT_TRUE(events) << events.error;
    input.set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    bool paused = true;
    app::install_platform_overlay(world, app::pause_overlay([&paused] { return paused; }), true);
    bh::UiSystem::install(world);
    int clicks = 0;
    world.scenes().add("S", [&clicks](bh::World& w) {
        testing_support::whole_screen_element(w).add_component<bh::Button>().add_listener(
            [&clicks] { ++clicks; });
    });
    ASSERT_TRUE(world.load_scene_now("S"));
    bool game_saw_press = false;
    for (int f = 1; f <= 6; ++f) {
        // Lifted between the two presses: the one of frames 2 and 3 falls under the pause, the one
        // of frames 5 and 6 does not, so one click is expected.
        if (f == 4) paused = false;
        world.step();
        game_saw_press = game_saw_press || (f < 4 && input.pointer_down());
    }
    EXPECT_FALSE(game_saw_press);
    EXPECT_EQ(clicks, 1) << "only the press after the pause clicks";
}

}  // namespace
