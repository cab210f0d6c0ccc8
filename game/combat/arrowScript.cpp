#include "game/combat/arrowScript.h"

#include "game/combat/Battlefield.h"
#include "game/combat/CombatCommon.h"
#include "game/common/BowType.h"
#include "game/common/CameraShake.h"
#include "game/common/Names.h"
#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "platform/core/World.h"

void arrowScript::update() {
    if (!rigid) return;  // stuck: the body is gone
    combat_detail::point_along_flight(*rigid, _trans ? _trans->transform() : transform());
}

void arrowScript::on_trigger_enter(bh::Collider& other) {
    if (is_damage_after || is_ground_after) return;  // an arrow hits at most once
    bh::GameObject& hit = other.game_object();
    const bool enemy = hit.compare_tag(game_common::tag::Enemy);
    if (!enemy && !hit.compare_tag(game_common::tag::Ground)) return;

    bh::Transform& own = _trans ? _trans->transform() : transform();
    if (enemy) {
        is_damage_after = true;
        hit.send_message(game_common::message::TakeDamage, battlefield::current_damage());
        bh::Vec3 d = other.transform().position() - own.position();
        own.set_euler_angles({0, 0, combat_detail::angle_deg(d.xy())});
    } else {
        is_ground_after = true;
    }

    if (ERDTable_Manager* tables = ERDTable_Manager::instance.get())
        if (const std::string* sound = combat_detail::entry(tables->arrow_damaged_soundarray, arrowNum))
            game_common::play_effect(*sound);
    if (game_common::is_bow(arrowNum, game_common::BowType::thunderbow)) CameraShake();

    // Stick: the body goes (at the end of the frame; forgetting it now keeps the orientation
    // step off), and the arrow rides on what it hit.
    if (coll) coll->set_enabled(false);
    if (bh::Rigidbody2D* body = rigid.get()) {
        body->set_velocity({0, 0});
        world().destroy(*body);
        rigid = nullptr;
    }
    own.set_parent(&other.transform(), true);

    if (!firstReached_Event.evevent.empty()) firstReached_Event.go_event();
}
