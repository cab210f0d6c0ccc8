#pragma once
// The shipped "GameScene" driven as a player drives it: a record put in the save folder before the
// screen loads, and presses queued for the next frame. Battle tests that can run on the real screen
// go through this one fixture, so the way the world is assembled lives in one place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/GameManager.h"
#include "game/data/Savedatamanager.h"
#include "game/data/Userdata_PerStage.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/storage/Storage.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/GameSceneHarness.h"

namespace content_tests {

/// Hands the events queued so far to the next frame.
class QueuedInput final : public bh::InputSource {
  public:
    std::vector<bh::InputEvent> queued;
    void poll(uint64_t, std::vector<bh::InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
};

struct MainScreen {
    /// Open battlefield, clear of the HUD and of every window's panel.
    static constexpr bh::Vec2 kField{640, 360};

    GameSceneHarness h;
    QueuedInput* input = nullptr;

    explicit MainScreen(uint64_t seed = 1, const std::string& trace_path = {}) : h(seed, false, trace_path) {
        input = &h.world.service<bh::Input>()->set_source(std::make_unique<QueuedInput>());
    }

    /// Writes a record made by `setup` (from a first-run record) to the save folder, so the screen
    /// starts from it the way a returning player's game does; loading repairs it against the tables.
    void save_record(const std::function<void(UserDataClass&)>& setup) {
        UserDataClass record;
        record.currentBowList() = {0};  // as every saved record owns the first bow
        setup(record);
        Savedatamanager::Shapes shapes;
        auto bytes = Savedatamanager::encode(record, shapes);
        ASSERT_EQ(bh::storage::create_directory(Savedatamanager::save_folder()).error, "");
        ASSERT_EQ(bh::storage::replace_file_atomically(Savedatamanager::save_path(), bytes).error, "");
    }

    bool load() { return h.load(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) h.world.step();
    }
    template <class F>
    bool run_until(F done, int limit) {
        return h.run_until(done, limit);
    }

    void press(bh::Vec2 at) { queue(bh::InputEvent::Kind::Down, at); }
    void move(bh::Vec2 at) { queue(bh::InputEvent::Kind::Move, at); }
    void release(bh::Vec2 at) { queue(bh::InputEvent::Kind::Up, at); }
    /// Esc pressed and let go in the next frame's input, as a player pauses and plays on.
    void escape() {
        for (bool down : {true, false}) {
            bh::InputEvent e;
            e.kind = bh::InputEvent::Kind::Key;
            e.key = "escape";
            e.key_down = down;
            input->queued.push_back(e);
        }
    }
    /// A press on one frame and its release on the next, at one point (reference pixels).
    void tap(bh::Vec2 at) {
        press(at);
        step();
        release(at);
        step();
    }

    /// A tap on the middle of a UI element, as last laid out.
    void tap_on(const bh::GameObject& element) { tap(centre(element)); }
    static bh::Vec2 centre(const bh::GameObject& element) {
        const bh::Rect& r = element.get_component<bh::RectTransform>()->screen_rect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    /// Taps the battlefield from tap-to-start; the battle is on after it.
    void start_battle() {
        step();
        tap(kField);
        ASSERT_EQ(gm().Scenestate, SCENE_STATE::INGAME);
    }
    /// A button of the HUD by its object's name ("StrUpButton", "VictoryButton", "AdButton").
    bh::GameObject& hud_button(const char* name) {
        return h.world.find("HUD")->transform().find(name)->game_object();
    }
    /// The HUD's flag and then its question's yes: the battle is won outright.
    void win_with_flag() {
        tap_on(hud_button("VictoryButton"));
        tap_on(win_question("YesButton"));
    }
    /// The flag's question ("WinConfirm"), or one of its buttons by name.
    bh::GameObject& win_question(const std::string& button = {}) {
        bh::Transform& q = *h.world.find("WinQuestion")->transform().find("WinConfirm");
        return button.empty() ? q.game_object() : q.find("Panel/" + button)->game_object();
    }
    /// A record entry for one stage's defeats.
    static std::shared_ptr<Userdata_PerStage> stage_entry(int stage, int defeats) {
        auto e = std::make_shared<Userdata_PerStage>();
        e->stageNum = stage;
        e->defeatCount = defeats;
        return e;
    }

    static GameManager& gm() { return *GameManager::instance; }
    static UserDataClass& record() { return *Savedatamanager::instance->Userdata; }

  private:
    void queue(bh::InputEvent::Kind kind, bh::Vec2 at) {
        bh::InputEvent e;
        e.kind = kind;
        e.position = at;
        input->queued.push_back(e);
    }
};

}  // namespace content_tests
