// Plays every screen for a long stretch with random input (taps, drags, flicks, key holds, pauses,
// taps on whatever buttons are up, so Back and the mode list come into it too) and fails when a
// screen stays in a state that waits for the game longer than its rules let that state last, or
// when the objects pile up. BOWHOLD_STUCK_FRAMES sets the frames per screen for a longer run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/PauseVeil.h"
#include "game/battle/GameManager.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "game/sidemodes/duel/duel_manager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/GameSceneHarness.h"

namespace {

using content_tests::GameSceneHarness;

/// A player who does anything at all, at random but the same for the same seed.
class RandomPlayer final : public bh::InputSource {
  public:
    RandomPlayer(bh::World& world, uint64_t seed) : world_(world), rng_(seed) {}

    void poll(uint64_t frame, std::vector<bh::InputEvent>& out) override {
        for (auto it = due_.begin(); it != due_.end() && it->first <= frame;) {
            out.insert(out.end(), it->second.begin(), it->second.end());
            it = due_.erase(it);
        }
        if (frame < busy_until_ || !chance(0.08)) return;
        const int pick = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (pick < 25)
            tap(frame, any_point());
        else if (pick < 60)
            drag(frame);
        else if (pick < 67)
            flick(frame);
        else if (pick < 82)
            hold_key(frame);
        else if (pick < 90)
            pause(frame);
        else if (const auto at = some_button())
            tap(frame, *at);
    }

  private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bh::Vec2 any_point() {
        // Never the veil's Quit: it ends the game, as it should, and this run would stop playing.
        for (;;) {
            const bh::Vec2 p{static_cast<float>(between(0, 1279)), static_cast<float>(between(0, 719))};
            if (!app::PauseVeil::kQuitButton.contains(p.x, p.y)) return p;
        }
    }
    static bh::InputEvent pointer(bh::InputEvent::Kind kind, bh::Vec2 at) { return {0, kind, at, {}, false}; }
    static bh::InputEvent key(const std::string& name, bool down) {
        return {0, bh::InputEvent::Kind::Key, {}, name, down};
    }
    void at(uint64_t frame, bh::InputEvent e) { due_[frame].push_back(std::move(e)); }

    void tap(uint64_t frame, bh::Vec2 p) {
        at(frame, pointer(bh::InputEvent::Kind::Down, p));
        busy_until_ = frame + between(1, 6);
        at(busy_until_, pointer(bh::InputEvent::Kind::Up, p));
    }
    void drag(uint64_t frame) {
        bh::Vec2 from = any_point(), to = any_point();
        if (chance(0.5)) {  // the longest pulls there are: corner to corner, across the screen
            from = {between(0, 1) * 1279.0f, between(0, 1) * 719.0f};
            to = {1279 - from.x, 719 - from.y};
        }
        const int frames = between(2, 90);
        at(frame, pointer(bh::InputEvent::Kind::Down, from));
        for (int i = 1; i <= frames; ++i)
            at(frame + i,
               pointer(bh::InputEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / frames)));
        busy_until_ = frame + frames + between(0, 30);
        at(busy_until_, pointer(bh::InputEvent::Kind::Up, to));
    }
    void flick(uint64_t frame) {
        // Press, pull and let go inside one frame.
        at(frame, pointer(bh::InputEvent::Kind::Down, any_point()));
        at(frame, pointer(bh::InputEvent::Kind::Move, any_point()));
        at(frame, pointer(bh::InputEvent::Kind::Up, any_point()));
        busy_until_ = frame + 1;
    }
    void hold_key(uint64_t frame) {
        static const char* keys[] = {"a", "w", "s", "d", "left", "right", "up", "down", "space", "return"};
        const std::string name = keys[between(0, 9)];
        at(frame, key(name, true));
        at(frame + between(1, 120), key(name, false));  // other things may happen meanwhile
    }
    void pause(uint64_t frame) {
        at(frame, key("escape", true));
        at(frame, key("escape", false));
        const uint64_t back = frame + between(1, 300);
        if (chance(0.5)) {
            at(back, key("escape", true));
            at(back, key("escape", false));
        } else {
            const bh::ScreenRect r = app::PauseVeil::kResumeButton;
            at(back, pointer(bh::InputEvent::Kind::Down, {r.x + r.w / 2, r.y + r.h / 2}));
            at(back + 1, pointer(bh::InputEvent::Kind::Up, {r.x + r.w / 2, r.y + r.h / 2}));
        }
        busy_until_ = back + 2;
    }
    std::optional<bh::Vec2> some_button() {
        std::vector<bh::Vec2> centres;
        world_.for_each_object([&](bh::GameObject& o) {
            const auto* b = o.get_component<bh::Button>();
            const auto* rt = o.get_component<bh::RectTransform>();
            if (!b || !rt || !o.active_in_hierarchy()) return;
            const bh::Rect& r = rt->screen_rect();
            centres.push_back({r.x + r.w / 2, r.y + r.h / 2});
        });
        if (centres.empty()) return std::nullopt;
        return centres[static_cast<size_t>(between(0, static_cast<int>(centres.size()) - 1))];
    }

    bh::World& world_;
    std::mt19937_64 rng_;
    std::map<uint64_t, std::vector<bh::InputEvent>> due_;
    uint64_t busy_until_ = 0;
};

/// The longest each waiting state may last by the rules, in frames the game plays (the pause's
/// frames do not count). A state not named here waits for the player, which may take forever.
struct Watch {
    std::string state;   // the screen's state, or empty when no screen with waits is up
    uint64_t limit = 0;  // 0: it may last as long as the player likes
};

Watch what_waits() {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->Scenestate == SCENE_STATE::INGAME)
        // Monsters reach the column in about 15 s and ten strikes fell it; kills only shorten it.
        return {"battle", 6000};
    if (basketball_manager* m = basketball_manager::instance.get()) {
        using S = basketball_manager::State;
        switch (m->state) {
            case S::지켜보기:
                return {"ball in flight", 500};  // a throw ends within eight seconds
            case S::Fail:
            case S::GoalIn:
                return {"basket message", 300};
            case S::탭대기모드:
            case S::발사준비모드:
            case S::리얼발사준비모드:
                return {"basket countdown", 1000};  // the five-second bar runs out
            case S::게임시작전:
                return {};
        }
    }
    if (duel_manager* d = duel_manager::instance.get()) {
        const auto limit = static_cast<uint64_t>((d->MaxtimeFirst + 6) * 50);
        if (d->Duelstate == duel_manager::DuelState::AIMING) return {"duel countdown", limit};
        if (d->Duelstate == duel_manager::DuelState::ENEMYSHOOTING) return {"enemy's shot", 300};
    }
    return {};
}

uint64_t frames_per_screen() {
    const char* env = std::getenv("BOWHOLD_STUCK_FRAMES");
    return env ? std::strtoull(env, nullptr, 10) : 15000;
}

class NothingGetsStuck : public testing::TestWithParam<const char*> {};

TEST_P(NothingGetsStuck, UnderRandomPlay) {
    for (uint64_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        GameSceneHarness h(seed);
        h.world.service<bh::Input>()->set_source(std::make_unique<RandomPlayer>(h.world, seed * 7919));
        ASSERT_TRUE(h.world.load_scene_now(GetParam()));
        const size_t objects_at_start = h.world.object_count();
        size_t most_objects = 0;
        std::string state;
        uint64_t stint = 0, longest_stint = 0;
        std::map<std::string, int> states_seen;
        uint64_t away = 0;
        for (uint64_t f = 0; f < frames_per_screen(); ++f) {
            h.world.step();
            if (h.world.paused()) continue;
            // Back on the screen under test after a while elsewhere (the mode list, the main
            // screen, the shop), as a player goes back and forth.
            away = h.world.current_scene().name() == GetParam() ? 0 : away + 1;
            if (away == 400) h.world.load_scene(GetParam());
            const Watch w = what_waits();
            stint = w.state == state ? stint + 1 : 1;
            if (w.state != state) ++states_seen[w.state];
            state = w.state;
            if (w.limit) {
                longest_stint = std::max(longest_stint, stint);
                ASSERT_LE(stint, w.limit)
                    << "stuck in " << w.state << " on " << h.world.current_scene().name() << " at frame "
                    << h.world.time().frame_count();
            }
            most_objects = std::max(most_objects, h.world.object_count());
        }
        EXPECT_LT(most_objects, std::max<size_t>(1000, objects_at_start * 4)) << "objects pile up";
        std::string seen;
        for (const auto& [name, times] : states_seen)
            seen += (name.empty() ? "(player's turn)" : name) + " ×" + std::to_string(times) + "; ";
        RecordProperty("states", seen);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, NothingGetsStuck,
                         testing::Values("GameScene", "BasketballScene", "BowDuelScene", "FlightScene"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
