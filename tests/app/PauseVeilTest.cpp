#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/PauseVeil.h"
#include "app/PlatformOverlay.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Loop.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/UiFixture.h"
#include "tests/content/MainScreen.h"

namespace {

using content_tests::MainScreen;

TEST(PauseVeil, WhilePausedAPressReachesNeitherTheUiNorTheGame) {
    bh::World world;
    bh::Input& input = bh::install_input(world);
    auto events = bh::parse_input_script("2 down 640 360\n3 up 640 360\n5 down 640 360\n6 up 640 360\n", "t");
    ASSERT_TRUE(events) << events.error;
    input.set_source(std::make_unique<bh::ScriptInputSource>(std::move(*events)));
    app::install_pause_veil(world);
    bh::UiSystem::install(world);
    int clicks = 0;
    world.scenes().add("S", [&clicks](bh::World& w) {
        testing_support::whole_screen_element(w).add_component<bh::Button>().add_listener(
            [&clicks] { ++clicks; });
    });
    ASSERT_TRUE(world.load_scene_now("S"));
    world.set_paused(true);
    bool game_saw_press = false;
    for (int f = 1; f <= 6; ++f) {
        if (f == 4) world.set_paused(false);
        world.step();
        game_saw_press = game_saw_press || (f < 4 && input.pointer_down());
    }
    EXPECT_FALSE(game_saw_press);
    EXPECT_EQ(clicks, 1) << "only the press after the pause clicks";
}

/// The window's side of the real-time loop as a test drives it: fifty frames a second, and on each
/// frame what the player does then. A window left open too long closes, which fails the test.
class ScriptedHost final : public bh::LoopHost {
  public:
    static constexpr int kLastFrame = 300;
    explicit ScriptedHost(std::function<void(int)> play) : play_(std::move(play)) {}
    double now_seconds() override { return seconds_; }
    void sleep_seconds(double) override {}
    bh::HostEvents poll_events() override {
        seconds_ += 0.02;
        play_(++frame_);
        bh::HostEvents ev;
        ev.close = frame_ > kLastFrame;
        return ev;
    }
    int frame() const { return frame_; }

  private:
    std::function<void(int)> play_;
    double seconds_ = 0;
    int frame_ = 0;
};

bh::Vec2 centre(const bh::ScreenRect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

double coins_saved() {
    auto bytes = bh::storage::read_file(Savedatamanager::save_path());
    if (!bytes) return -1;
    Savedatamanager::Shapes shapes;
    auto record = Savedatamanager::decode(*bytes, shapes);
    return record ? (*record)->coin() : -1;
}

// Esc pauses the main screen; the field and the HUD's buttons take no press under the veil; Resume
// plays on, where a tap starts the battle; Quit ends the loop, and the quit saves the record.
TEST(PauseVeil, OnTheMainScreenResumeAndQuitDoWhatTheySay) {
    MainScreen s;
    s.save_record([](UserDataClass& u) { u.coin(5000); });
    const app::PauseVeil& veil = *s.h.world.service<app::PauseVeil>();
    ASSERT_TRUE(s.load());
    const bh::Vec2 str_up = MainScreen::centre(s.hud_button("StrUpButton"));
    struct Seen {
        SCENE_STATE under_veil = SCENE_STATE::GAMEOVER;
        double coins_under_veil = 0;
        bool game_paused_under_veil = false;
        bool paused_after_resume = true;
        SCENE_STATE after_resume_tap = SCENE_STATE::GAMEOVER;
    } seen;
    auto tap_at = [&s](int frame, int at, bh::Vec2 where) {
        if (frame == at) s.press(where);
        if (frame == at + 1) s.release(where);
    };
    ScriptedHost host([&](int f) {
        if (f == 3 || f == 40) s.escape();
        tap_at(f, 6, MainScreen::kField);
        tap_at(f, 9, str_up);
        if (f == 15) {
            seen.under_veil = MainScreen::gm().Scenestate;
            seen.coins_under_veil = MainScreen::record().coin();
            seen.game_paused_under_veil = s.h.world.paused();
        }
        tap_at(f, 18, centre(app::PauseVeil::kResumeButton));
        tap_at(f, 24, MainScreen::kField);
        if (f == 30) {
            seen.paused_after_resume = veil.paused();
            seen.after_resume_tap = MainScreen::gm().Scenestate;
        }
        // Spent after the last save, so only the quit's own save can hold it.
        if (f == 45) MainScreen::record().coin(4321);
        tap_at(f, 48, centre(app::PauseVeil::kQuitButton));
    });
    bh::run_realtime(s.h.world, host);

    EXPECT_EQ(seen.under_veil, SCENE_STATE::TAPTOSTART);
    EXPECT_EQ(seen.coins_under_veil, 5000);
    EXPECT_TRUE(seen.game_paused_under_veil);
    EXPECT_FALSE(seen.paused_after_resume);
    EXPECT_EQ(seen.after_resume_tap, SCENE_STATE::INGAME);
    EXPECT_EQ(host.frame(), 48) << "Quit ends the run in the frame of its press";
    EXPECT_EQ(coins_saved(), 4321);
}

// A drag under way when the game pauses is over when it plays on: the aim guide is gone and the
// next press starts a fresh drag that shoots once.
TEST(PauseVeil, ADragCutByThePauseLeavesNoGuideBehind) {
    MainScreen s;
    ASSERT_TRUE(s.load());
    s.start_battle();
    const Usercharacter_Controller& aim = *Usercharacter_Controller::instance;
    s.press({700, 300});
    s.step();
    s.move({600, 400});
    s.step(5);
    ASSERT_TRUE(aim.isDown);
    ASSERT_TRUE(aim.blackcircle->active_self());
    s.escape();
    s.step(3);
    s.release({600, 400});
    s.step(3);
    s.escape();
    s.step();
    EXPECT_FALSE(aim.isDown);
    EXPECT_FALSE(aim.blackcircle->active_self());
}

}  // namespace
