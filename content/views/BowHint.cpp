/*
 * Plays a looping drag lesson over a battle until a monster has been hurt. Each update asks
 * wanted() whether to show, then advances a clock that wraps at the loop's length, and animate()
 * derives every position, scale and opacity from that clock alone. The first hit is remembered in
 * a world service, so a later BowHint in the same world stays hidden too.
 */
#include "content/views/BowHint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/battle/GameManager.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace content {

namespace {

/// The loop of the lesson, seconds: press, draw back, hold, let go, rest.
constexpr float kPress = 0.35f, kDraw = 1.0f, kHold = 1.9f, kLetGo = 2.2f, kLoop = 2.7f;

bool new_record() {
    const UserDataClass* data =
        Savedatamanager::instance ? Savedatamanager::instance->Userdata.get() : nullptr;
    return data && data->Get_stageNum() == 0 && data->Get_STRlV() == 1 && data->Get_STRExp() == 0;
}

bool any_monster_hit(const GameManager& gm) {
    // The kill count is enough by itself, whether or not the dead monster is still in the list.
    if (gm.deadenemyCount > 0) return true;
    return std::any_of(gm.CurrentEnemyList.begin(), gm.CurrentEnemyList.end(), [](const auto& c) {
        const Monster* m = c ? c->monsterPrefab.get() : nullptr;
        return m && m->currentHP < m->totalhp;
    });
}

// Eases from 0 at a to 1 at b and holds flat outside; a quarter of the way gives 0.0625 * 2.5,
// about 0.16. Needs b greater than a.
float smooth(float a, float b, float t) {
    const float k = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return k * k * (3 - 2 * k);
}

}  // namespace

bool BowHint::wanted() {
    BowHintSeen* seen = world().service<BowHintSeen>();
    if (!seen) seen = &world().set_service(std::make_shared<BowHintSeen>());
    const GameManager* gm = GameManager::instance.get();
    if (!gm || seen->hit || !new_record()) return false;
    // Noted before the scene state is tested, so a hit counts even when the battle is not in
    // INGAME.
    if (any_monster_hit(*gm)) seen->hit = true;
    return !seen->hit && gm->Scenestate == SCENE_STATE::INGAME;
}

void BowHint::update() {
    const bool on = wanted();
    if (body && body->active_self() != on) body->set_active(on);
    if (!on) {
        // The next showing then starts from the press, not in the middle of a drag.
        t_ = 0;
        return;
    }
    t_ = std::fmod(t_ + world().time().delta_time(), kLoop);
    animate();
}

void BowHint::animate() {
    const float down = smooth(0, kPress, t_);
    // Stays at 1 from kDraw on, so the hand rests at full draw until kHold.
    const float drawn = smooth(kPress, kDraw, t_);
    const float up = smooth(kHold, kLetGo, t_);
    if (hand) {
        // Lifted a little before the press and after letting go; pressed in, a shade smaller.
        const bh::Vec2 lift{0, -24 * (1 - down + up)};
        // The lift is 24 pixels up before the press, 0 while pressed, and 24 again once let go.
        hand->set_anchored_position(press + pull * drawn + lift);
        const float s = 1.1f - 0.1f * down + 0.1f * up;
        hand->transform().set_local_scale({s, s, 1});
    }
    // The hand is fully faded by the end of the loop, which hides its jump from the drawn point
    // back to the press.
    const float shown = down * (1 - smooth(kLetGo, kLoop, t_));
    if (hand_image) hand_image->color.a = shown;
    if (marker) marker->color.a = down * (1 - up);
}

}  // namespace content
