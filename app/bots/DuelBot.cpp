#include "app/bots/DuelBot.h"

#include <algorithm>

#include "game/sidemodes/duel/duel_manager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace app {

namespace {

/// Where the finger goes down: mid-field, clear of the back button and the texts.
constexpr bh::Vec2 kPressPoint{640, 380};
/// How far the finger pulls back, world units.
constexpr float kPull = 2.5f;
constexpr int kHeldFrames = 6;
/// Shares of the marks, out of 1: the rest after misses and head shots goes to the body.
constexpr float kMissShare = 0.25f;
constexpr float kHeadShare = 0.5f;

using Kind = bh::InputEvent::Kind;

bh::Vec2 zone_point(const enemy_character& enemy, const char* zone) {
    const bh::Transform* t = enemy.transform().find(zone);
    return (t ? t->position() : enemy.transform().position()).xy();
}

}  // namespace

DuelBot::Mark DuelBot::choose_mark() {
    const float r = world_.random().value();
    if (r < kMissShare) return Mark::Over;
    return r < kMissShare + kHeadShare ? Mark::Head : Mark::Body;
}

std::optional<bh::Vec2> DuelBot::finger_for(Mark mark) const {
    duel_manager* dm = duel_manager::instance.get();
    const bh::Camera* cam = bh::Camera::main(world_);
    if (!dm || !dm->currentEnemy || !dm->player || !dm->player->bowImgObj || !cam) return std::nullopt;
    const enemy_character& enemy = *dm->currentEnemy;
    bh::Vec2 target = zone_point(enemy, mark == Mark::Body ? "BodyZone" : "HeadZone");
    if (mark == Mark::Over) target.y += 1.4f;
    // The arrow flies straight from the bow image, and the pull points where it goes.
    const bh::Vec2 from = dm->player->bowImgObj->transform().position().xy();
    const bh::Vec2 press = cam->screen_to_world(kPressPoint).xy();
    const bh::Vec2 finger = press - (target - from).normalized() * kPull;
    return cam->world_to_screen({finger.x, finger.y, 0});
}

void DuelBot::aim(std::vector<bh::InputEvent>& out) {
    duel_manager* dm = duel_manager::instance.get();
    if (!dm->currentEnemy) return;
    if (wait_ < 0) {
        // Slower as the enemy's countdown gets shorter, so short rounds are sometimes lost.
        const float share = std::clamp(1.0f - dm->currentEnemy->Maxtime / 4.0f, 0.0f, 1.0f);
        wait_ = 12 + world_.random().range_int(0, 30 + static_cast<int>(share * 90.0f));
    }
    if (wait_-- > 0) return;
    const auto finger = finger_for(choose_mark());
    wait_ = -1;
    if (!finger) return;
    finger_ = *finger;
    held_ = 0;
    out.push_back({0, Kind::Down, kPressPoint, {}, false});
    phase_ = Phase::Drawing;
}

void DuelBot::go_on(std::vector<bh::InputEvent>& out) {
    if (wait_ < 0) wait_ = 40 + world_.random().range_int(0, 20);
    if (wait_-- > 0) return;
    wait_ = -1;
    out.push_back({0, Kind::Down, kPressPoint, {}, false});
    phase_ = Phase::TapUp;
}

void DuelBot::poll(uint64_t, std::vector<bh::InputEvent>& out) {
    switch (phase_) {
        case Phase::TapUp:
            out.push_back({0, Kind::Up, kPressPoint, {}, false});
            phase_ = Phase::Idle;
            return;
        case Phase::Drawing:
            if (held_++ < kHeldFrames) {
                out.push_back({0, Kind::Move, finger_, {}, false});
            } else {
                out.push_back({0, Kind::Up, finger_, {}, false});
                ++shots_;
                phase_ = Phase::Idle;
            }
            return;
        case Phase::Idle:
            break;
    }
    duel_manager* dm = duel_manager::instance.get();
    if (!dm) return;
    if (dm->Duelstate != seen_state_) wait_ = -1;  // each state takes its own pause
    seen_state_ = dm->Duelstate;
    switch (dm->Duelstate) {
        case duel_manager::DuelState::AIMING:
            aim(out);
            return;
        case duel_manager::DuelState::RESULT:
            go_on(out);
            return;
        case duel_manager::DuelState::ENEMYSHOOTING:
            return;
    }
}

}  // namespace app
