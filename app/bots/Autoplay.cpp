#include "app/bots/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/bots/BasketballBot.h"
#include "app/bots/DuelBot.h"
#include "app/bots/FlightBot.h"
#include "content/GameScene.h"
#include "content/Handles.h"
#include "content/ShopScene.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/battle/victoryscript.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "game/screens/ShopCommon.h"
#include "game/screens/UI_Manager.h"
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
    return rt ? rt->screen_rect().center()
              : bh::Vec2{bh::kReferenceWidth * 0.5f, bh::kReferenceHeight * 0.5f};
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

/// A normal draw (mean 0, deviation 1) from two uniform ones.
float normal(bh::Random& chance) {
    const float u1 = chance.range_float(1e-6f, 1.0f);
    const float u2 = chance.range_float(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

bh::Vec2 rotated(bh::Vec2 v, float degrees) {
    const float r = degrees * 0.017453293f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

/// A bow beats another when it is at least as strong in tension and speed, and stronger in one.
bool beats(const Per_BowTable::Param& a, const Per_BowTable::Param& b) {
    const auto ta = static_cast<int32_t>(a.장력), tb = static_cast<int32_t>(b.장력);
    return ta >= tb && a.spdLv >= b.spdLv && (ta > tb || a.spdLv > b.spdLv);
}

/// The cheapest bow on sale that the record does not own and that beats the bow in use, or -1.
/// Gift bows are not on sale.
int next_bow_on_sale(UserDataClass& rec, const ERDTable_Manager& tables) {
    const Per_BowTable::Param* held = tables.getper_bowtable(rec.Get_selectedBowNum());
    int best = -1;
    double cost = 0;
    for (const auto& row : tables.per_bowtable->param) {
        if (shop_detail::owns(rec, row.bowNum) || shop_detail::gift_row(tables, row.bowNum)) continue;
        if (held && !beats(row, *held)) continue;
        if (best < 0 || row.Cost < cost) {
            best = row.bowNum;
            cost = row.Cost;
        }
    }
    return best;
}

/// The share of each battle's coins put by toward the next bow on sale.
constexpr double kPutByShare = 0.5;

bool showing(const bh::Ref<bh::Button>& b) {
    return b && b->game_object().active_in_hierarchy();
}

}  // namespace

std::optional<bh::Vec2> ballistic_direction(bh::Vec2 from, bh::Vec2 to, float speed, float gravity,
                                            float step) {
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
    if (!gm || !archer || !archer->bowImgObj || !tables || !rec || !cam || !gm->columnScript)
        return std::nullopt;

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
    bh::Vec2 at = target->bodycoll ? target->bodycoll->transform().position().xy()
                                   : target->transform().position().xy();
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
    if (aim_error_ != 0) dir = rotated(*dir, aim_error_);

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

void AutoplaySource::press(bh::Button& button, std::vector<bh::InputEvent>& out) {
    const bh::Vec2 at = screen_centre_of(button.game_object());
    if (at.x >= 0 && at.y >= 0 && at.x <= bh::kReferenceWidth && at.y <= bh::kReferenceHeight) {
        tap(at, out);
        return;
    }
    // A card scrolled out of view: a player would swipe to it first; the press is the same.
    button.click();
    phase_ = Phase::Rest;
    rest_ = kRestFrames;
}

int AutoplaySource::reaction_frames() {
    if (options_.reaction_seconds <= 0) return 0;
    const float seconds = options_.reaction_seconds * chance_.range_float(0.5f, 1.5f);
    return static_cast<int>(std::lround(seconds / world_.time().fixed_delta_time()));
}

void AutoplaySource::save_toward(int bow, double coins) {
    const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const Per_BowTable::Param* row = bow >= 0 && tables ? tables->getper_bowtable(bow) : nullptr;
    if (!row) {
        put_by_ = 0;  // nothing left to save for: every coin may go to levels
        return;
    }
    const double won = coins_after_visit_ >= 0 ? std::max(0.0, coins - coins_after_visit_) : coins;
    put_by_ = std::min(static_cast<double>(row->Cost), put_by_ + won * kPutByShare);
}

bool AutoplaySource::buy_something(std::vector<bh::InputEvent>& out) {
    if (options_.purchases == BotOptions::Purchases::Never) return false;
    UserDataClass* rec = record();
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const auto* screen = content::published<content::GameSceneHandles>(world_);
    if (!rec || !tables || !screen) return false;
    const int bow = next_bow_on_sale(*rec, *tables);
    if (!visit_begun_) {
        visit_begun_ = true;
        save_toward(bow, rec->coin());
    }
    if (!visited_shop_ && bow >= 0 && tables->getper_bowtable(bow)->Cost <= rec->coin() && screen->hud.shop) {
        visited_shop_ = true;
        shop_bow_ = bow;
        shop_taps_ = 0;
        put_by_ = 0;
        press(*screen->hud.shop, out);
        return true;
    }
    // Then levels, the cheaper first, as long as the coins put by for the next bow stay.
    auto price = [](int32_t level) {
        const Per_AbilityLv::Param* row = UI_Manager::upgrade_row(level);
        return row ? row->upgradeCoin : -1.0;
    };
    const double str = price(rec->Get_STRlV()), column = price(rec->Get_CastlelV());
    const bool str_first = column < 0 || (str >= 0 && str <= column);
    const double cost = str_first ? str : column;
    const content::UpgradeButton& up = str_first ? screen->hud.str_up : screen->hud.column_up;
    if (cost < 0 || rec->coin() - cost < put_by_ || !up.button) return false;
    press(*up.button, out);
    return true;
}

bool AutoplaySource::watch_ad(std::vector<bh::InputEvent>& out) {
    if (options_.watch_ads == BotOptions::Ads::Never) return false;
    const auto* screen = content::published<content::GameSceneHandles>(world_);
    const bool offered = screen && showing(screen->ui.reward);
    if (!ad_pressed_) {
        if (!offered) return false;
        ad_pressed_ = true;
        ad_wait_ = 0;
        press(*screen->ui.reward, out);
        return true;
    }
    // The reward starts the cooldown, which hides the button; an ad that never ends is given up.
    constexpr int kMostFramesForAnAd = 1500;
    return offered && ++ad_wait_ < kMostFramesForAnAd;
}

bool AutoplaySource::shop_step(std::vector<bh::InputEvent>& out) {
    if (options_.purchases == BotOptions::Purchases::Never) return false;
    const auto* shop = content::published<content::ShopSceneHandles>(world_);
    if (!shop || !shop->back) return false;
    // A moment between taps, as the cards settle.
    if (++waited_ < 10) return true;
    waited_ = 0;
    UserDataClass* rec = record();
    if (showing(shop->buy_yes)) {
        press(*shop->buy_yes, out);
        return true;
    }
    const bool wanted = rec && shop_bow_ >= 0 && !shop_detail::owns(*rec, shop_bow_) &&
                        shop_bow_ < static_cast<int>(shop->bows.size()) && shop_taps_ == 0;
    if (wanted && shop->bows[static_cast<size_t>(shop_bow_)]) {
        ++shop_taps_;
        press(*shop->bows[static_cast<size_t>(shop_bow_)], out);
        return true;
    }
    if (showing(shop->buy_no))
        press(*shop->buy_no, out);  // the coins fell short: say no
    else
        press(*shop->back, out);
    return true;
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
        case Phase::Idle:
            break;
    }

    if (shop_step(out)) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // A gift is offered over whatever else shows: take it.
    if (UIs* ui = UIs::instance.get();
        ui && ui->giftwindowscript && ui->giftwindowscript->game_object().active_in_hierarchy()) {
        const auto* shown = content::published<content::PersistentUiHandles>(world_);
        if (bh::Button* ok = shown ? shown->gift_ok.get() : nullptr) {
            tap(screen_centre_of(ok->game_object()), out);
            return;
        }
    }
    switch (gm->Scenestate) {
        case SCENE_STATE::TAPTOSTART:
            if (++waited_ < kTapDelay) return;
            if (buy_something(out)) return;
            waited_ = 0;
            visited_shop_ = visit_begun_ = ad_pressed_ = false;
            if (UserDataClass* rec = record()) coins_after_visit_ = rec->coin();
            tap({bh::kReferenceWidth * 0.5f, bh::kReferenceHeight * 0.5f}, out);
            return;
        case SCENE_STATE::INGAME: {
            waited_ = 0;
            auto* ctrl = Usercharacter_Controller::instance.get();
            if (!ctrl || !ctrl->isActivated || ctrl->Gage1Tick <= 0) return;
            if (!aim_point(0)) return;  // nothing to shoot at yet
            if (hesitate_ < 0) hesitate_ = reaction_frames();
            if (hesitate_ > 0) {
                --hesitate_;
                return;
            }
            hesitate_ = -1;
            if (options_.aim_error_degrees > 0) aim_error_ = options_.aim_error_degrees * normal(chance_);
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
            if (watch_ad(out)) return;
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

AutoplaySource& install_autoplay(bh::World& world, BotOptions options) {
    bh::Input* input = world.service<bh::Input>();
    if (!input) input = &bh::install_input(world);
    return input->set_source(std::make_unique<AutoplaySource>(world, options));
}

}  // namespace app
