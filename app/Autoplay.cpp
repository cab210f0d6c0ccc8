#include "app/Autoplay.h"

#include <cmath>
#include <memory>

#include "app/BasketballBot.h"
#include "app/DuelBot.h"
#include "app/FlightBot.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/battle/victoryscript.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/common/Records.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Trajectory.h"
#include "platform/render/Camera.h"
#include "platform/render/Reference.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace app {

namespace {

/// Where the finger goes down for a shot: mid-screen, clear of the banner strip at the bottom.
constexpr bh::Vec2 kPressPoint{820, 330};
/// How far the finger pulls back, in world units (the hand is fully drawn at 3).
constexpr float kPull = 3.0f;
/// Frames to wait at tap-to-start before tapping, so the archer is seen hopping.
constexpr int kTapDelay = 40;
/// Frames between a release and the next press.
constexpr int kRestFrames = 3;

bh::Vec2 screen_centre_of(bh::GameObject& o) {
    auto* rt = o.get_component<bh::RectTransform>();
    return rt ? rt->screen_rect().center() : bh::Vec2{bh::kReferenceWidth * 0.5f, bh::kReferenceHeight * 0.5f};
}

/// Screens whose play is not the main game's, each with its bot; one line per screen.
struct ScreenBot {
    const char* scene;
    std::unique_ptr<bh::InputSource> (*make)(bh::World&);
};
template <class Bot>
std::unique_ptr<bh::InputSource> make_bot(bh::World& world) {
    return std::make_unique<Bot>(world);
}
const ScreenBot kScreenBots[] = {
    {"BasketballScene", &make_bot<BasketballBot>},
    {"FlightScene", &make_bot<FlightBot>},
    {"BowDuelScene", &make_bot<DuelBot>},
};

using game_common::record;

}  // namespace

std::optional<bh::Vec2> ballistic_direction(bh::Vec2 from, bh::Vec2 to, float speed, float gravity, float step) {
    const float g = -gravity;  // magnitude of the downward pull
    if (speed <= 0) return std::nullopt;
    if (g <= 0) return (to - from).normalized();
    const float dx = to.x - from.x;
    float dy = to.y - from.y;
    // The stepped path falls behind the continuous arc as it flies: aim that much higher, with
    // the flight time from the previous estimate.
    const bh::TrajectoryPredictor path({0, gravity}, step);
    std::optional<bh::Vec2> dir;
    for (int i = 0; i < 3; ++i) {
        const float v2 = speed * speed;
        const float disc = v2 * v2 - g * (g * dx * dx + 2 * dy * v2);
        if (disc < 0) return std::nullopt;
        if (std::fabs(dx) < 1e-4f) return bh::Vec2{0, dy >= 0 ? 1.0f : -1.0f};
        const float tan_low = (v2 - std::sqrt(disc)) / (g * dx);
        float angle = std::atan(tan_low);
        if (dx < 0) angle += 3.14159265f;
        dir = bh::Vec2{std::cos(angle), std::sin(angle)};
        const float t = dx / (speed * dir->x);
        dy = to.y - from.y - path.step_lag({}, t).y;
    }
    return dir;
}

std::optional<bh::Vec2> AutoplaySource::aim_point(int frames_until_release) const {
    GameManager* gm = GameManager::instance.get();
    BowCharacter* archer = gm ? gm->currentBowchar.get() : nullptr;
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* rec = record();
    bh::Camera* cam = bh::Camera::main(world_);
    if (!gm || !archer || !archer->bowImgObj || !tables || !rec || !cam || !gm->columnScript) return std::nullopt;

    // The monster nearest the column that is still alive.
    const float column_x = gm->columnScript->transform().position().x;
    Monster* target = nullptr;
    Monster_Controller* target_ctrl = nullptr;
    for (auto& c : gm->CurrentEnemyList) {
        if (!c || !c->monsterPrefab) continue;
        Monster* m = c->monsterPrefab.get();
        if (m->currentHP <= 0 || c->state == Monster_Controller::State::dead) continue;
        if (!target || std::fabs(m->transform().position().x - column_x) <
                           std::fabs(target->transform().position().x - column_x)) {
            target = m;
            target_ctrl = c.get();
        }
    }
    if (!target) return std::nullopt;

    // The launch speed of a full charge, as the input controller computes it at release.
    const Per_BowTable::Param* bow = tables->getper_bowtable(rec->Get_selectedBowNum());
    if (!bow) return std::nullopt;
    const Per_AbilityLv::Param* tension = tables->getAbilitylvRowdata(static_cast<int32_t>(bow->장력));
    if (!tension) return std::nullopt;
    const float speed = tension->tensionVal;

    const auto path = bh::TrajectoryPredictor::of(world_);
    const float gravity = path.gravity().y;
    const float step = path.step();

    const bh::Vec2 from = archer->bowImgObj->transform().position().xy();
    bh::Vec2 at = target->bodycoll ? target->bodycoll->transform().position().xy() : target->transform().position().xy();
    // Lead a walking monster by the frames until release plus the flight time.
    const bool moving = target_ctrl->state == Monster_Controller::State::moveMode;
    const float per_frame = moving ? target->moveSpeed * step : 0.0f;
    std::optional<bh::Vec2> dir;
    bh::Vec2 aim = at;
    for (int i = 0; i < 3; ++i) {
        dir = ballistic_direction(from, aim, speed, gravity, step);
        if (!dir) break;
        const float flight = std::fabs(aim.x - from.x) / std::max(0.1f, speed * std::fabs(dir->x));
        const float frames = static_cast<float>(frames_until_release) + flight / step;
        aim = {at.x - per_frame * frames, at.y};
        if (aim.x < column_x) aim.x = column_x;
    }
    if (!dir) dir = bh::Vec2{0.7071f, 0.7071f};  // out of reach: the longest shot, it will come closer

    // The pull is opposite to the shot: the finger goes from the press point back along -dir.
    const bh::Vec3 press = cam->screen_to_world(kPressPoint);
    const bh::Vec2 finger = press.xy() - *dir * kPull;
    return cam->world_to_screen({finger.x, finger.y, 0});
}

void AutoplaySource::tap(bh::Vec2 at, std::vector<bh::InputEvent>& out) {
    out.push_back({0, bh::InputEvent::Kind::Down, at, {}, false});
    tap_at_ = at;
    phase_ = Phase::TapUp;
    ++taps_;
}

bool AutoplaySource::draw_shot(uint64_t, std::vector<bh::InputEvent>& out) {
    auto point = aim_point(hold_needed_ - held_ + 1);
    if (!point) {
        // The target died or left; let go where the press began, which shoots nowhere harmful.
        out.push_back({0, bh::InputEvent::Kind::Up, kPressPoint, {}, false});
        phase_ = Phase::Rest;
        rest_ = kRestFrames;
        return false;
    }
    if (held_ < hold_needed_) {
        out.push_back({0, bh::InputEvent::Kind::Move, *point, {}, false});
        ++held_;
    } else {
        out.push_back({0, bh::InputEvent::Kind::Up, *point, {}, false});
        ++shots_;
        phase_ = Phase::Rest;
        rest_ = kRestFrames;
    }
    return true;
}

bh::InputSource* AutoplaySource::screen_bot() {
    const std::string& scene = world_.current_scene().name();
    if (scene != bot_scene_) {
        bot_scene_ = scene;
        screen_bot_.reset();
        for (const ScreenBot& b : kScreenBots)
            if (scene == b.scene) screen_bot_ = b.make(world_);
    }
    return screen_bot_.get();
}

void AutoplaySource::poll(uint64_t frame, std::vector<bh::InputEvent>& out) {
    if (bh::InputSource* bot = screen_bot()) {
        bot->poll(frame, out);
        return;
    }
    switch (phase_) {
        case Phase::TapUp:
            out.push_back({0, bh::InputEvent::Kind::Up, tap_at_, {}, false});
            phase_ = Phase::Rest;
            rest_ = kRestFrames;
            return;
        case Phase::Rest:
            if (--rest_ > 0) return;
            phase_ = Phase::Idle;
            return;
        case Phase::Drawing: {
            GameManager* gm = GameManager::instance.get();
            if (!gm || gm->Scenestate != SCENE_STATE::INGAME) {
                out.push_back({0, bh::InputEvent::Kind::Up, kPressPoint, {}, false});
                phase_ = Phase::Rest;
                rest_ = kRestFrames;
                return;
            }
            draw_shot(frame, out);
            return;
        }
        case Phase::Idle: break;
    }

    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // A gift is offered over whatever else shows: take it.
    if (UIs* ui = UIs::instance.get(); ui && ui->giftwindowscript &&
                                       ui->giftwindowscript->game_object().active_in_hierarchy()) {
        const auto* shown = content::published<content::PersistentUiHandles>(world_);
        if (bh::Button* ok = shown ? shown->gift_ok.get() : nullptr) {
            tap(screen_centre_of(ok->game_object()), out);
            return;
        }
    }
    switch (gm->Scenestate) {
        case SCENE_STATE::TAPTOSTART:
            if (++waited_ < kTapDelay) return;
            waited_ = 0;
            tap({bh::kReferenceWidth * 0.5f, bh::kReferenceHeight * 0.5f}, out);
            return;
        case SCENE_STATE::INGAME: {
            waited_ = 0;
            auto* ctrl = Usercharacter_Controller::instance.get();
            if (!ctrl || !ctrl->isActivated || ctrl->Gage1Tick <= 0) return;
            if (!aim_point(0)) return;  // nothing to shoot at yet
            // A full charge: enough held frames that the charge reaches 1 (the input clamps it).
            hold_needed_ = static_cast<int>(std::ceil(1.0f / ctrl->Gage1Tick)) + 1;
            held_ = 0;
            out.push_back({0, bh::InputEvent::Kind::Down, kPressPoint, {}, false});
            phase_ = Phase::Drawing;
            return;
        }
        case SCENE_STATE::GAMEOVER:
        case SCENE_STATE::GAMEVICTORY: {
            victoryscript* panel = gm->victoryscript.get();
            if (!panel || !panel->isexpupend) return;
            const auto* screen = content::published<content::GameSceneHandles>(world_);
            if (bh::Button* btn = screen ? screen->ui.to_start.get() : nullptr) {
                // A short pause on the finished panel, as a player would read it.
                if (++waited_ < 25) return;
                waited_ = 0;
                tap(screen_centre_of(btn->game_object()), out);
            }
            return;
        }
    }
}

AutoplaySource& install_autoplay(bh::World& world) {
    bh::Input* input = world.service<bh::Input>();
    if (!input) input = &bh::install_input(world);
    return input->set_source(std::make_unique<AutoplaySource>(world));
}

}  // namespace app
