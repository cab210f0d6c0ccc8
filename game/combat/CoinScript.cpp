#include "game/combat/CoinScript.h"

#include <algorithm>
#include <cstdint>

#include "game/combat/Battlefield.h"
#include "game/common/Names.h"
#include "game/common/Sounds.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void CoinScript::on_enable() {
    // Taken now, not while gliding: a new tap-to-start during the tumble makes a new archer, and
    // this coin belongs to the battle that dropped it.
    archer = battlefield::archer();
    start_routine(to_User());
}

bh::Routine CoinScript::to_User() {
    co_await bh::wait_seconds(1.3f);  // tumbling: physics only, with the push of the drop
    if (bh::Rigidbody2D* body = rigid.get()) {
        world().destroy(*body);
        rigid = nullptr;
    }
    if (coll) coll->set_enabled(false);

    for (;;) {
        if (!archer) {
            Destroy_GetCoin();
            co_return;
        }
        const bh::Vec2 from = transform().position().xy();
        const bh::Vec2 to = archer->transform().position().xy();
        const float t = std::clamp(world().time().delta_time() * approach_scaler, 0.0f, 1.0f);
        const bh::Vec2 q = from + (to - from) * t;
        transform().set_position(bh::Vec3(q));
        if (bh::distance(q, to) < 1.5f) {
            Destroy_GetCoin();
            co_return;
        }
        co_await bh::next_frame();
    }
}

void CoinScript::Destroy_GetCoin() {
    if (is_getcoincomplete) return;  // a coin is credited at most once
    is_getcoincomplete = true;
    game_common::play_effect(game_common::EffectSound::getcoin);
    if (Savedatamanager* save = Savedatamanager::instance.get(); save && save->Userdata) {
        UserDataClass& data = *save->Userdata;
        data.coin(data.coin() + 1);
        bh::trace(world(), "coin", {{"total", static_cast<int64_t>(data.coin())}});
        // The payout's save may have been written while this coin was still on its way: a coin of
        // a battle that has ended reaches the file at once, so a killed game does not lose it.
        if (!battlefield::fighting_with(archer.get())) game_common::save_record();
    }
    world().destroy(game_object());
}

void CoinScript::on_collision_enter(const bh::Collision& collision) {
    if (collision.game_object().compare_tag(game_common::tag::Player)) Destroy_GetCoin();
}
