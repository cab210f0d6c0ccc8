/*
 * Turns the player's drag into an aimed, charged shot. to_Activated binds an archer and loads the
 * gauge's growth per frame; from then on update reads the drag once a frame and passes each phase
 * to press, hold, release or hide_aim. The phases share direct_Vec and gagevalue: press empties
 * the gauge, hold refreshes both, and launch_velocity combines them with the bow's tension when
 * release fires. The archer itself draws the gauge and the aim and spawns the arrow.
 */
#include "game/combat/Usercharacter_Controller.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/combat/CombatCommon.h"
#include "game/common/ContentFault.h"
#include "game/common/Instance.h"
#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace {

using game_common::record;

void show(bh::GameObject* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void Usercharacter_Controller::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
}

void Usercharacter_Controller::to_Activated(bh::Ref<BowCharacter> borcharacter) {
    // A call while already active is ignored, so a new archer is taken only after to_Deactivated.
    if (isActivated) return;
    isActivated = true;
    bowcharacter = borcharacter;
    // Runs after the archer is stored, because set_gagebar also empties that archer's bar.
    set_gagebar(0);

    // A direct list position (spdLv + 1), not the level lookup: the row of level spdLv + 2.
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* data = record();
    if (!tables || !data) return;
    if (!tables->per_abilitylv_Table)
        return game_common::content_fault(world(), "ERDTable_Manager: no ability table");
    const Per_BowTable::Param* bow = tables->getper_bowtable(data->Get_selectedBowNum());
    if (!bow)
        return game_common::content_fault(
            world(), "ERDTable_Manager: no bow row for bow " + std::to_string(data->Get_selectedBowNum()));
    // A position outside the table leaves Gage1Tick at its previous value.
    if (const auto* row = combat_detail::entry(tables->per_abilitylv_Table->param, bow->spdLv + 1))
        Gage1Tick = row->SPD;
}

void Usercharacter_Controller::to_Deactivated() {
    // Clearing the flag is enough to make update ignore the drag and to let the next to_Activated
    // bind another archer.
    if (isActivated) isActivated = false;
}

void Usercharacter_Controller::set_gagebar(float value) {
    // The stored value is clamped because it scales the launch speed; the bar gets the raw one, as
    // the image does its own clamping. A gauge of 0.75 raised by 0.5 is stored as 1 while the bar
    // receives 1.25.
    gagevalue = std::clamp(value, 0.0f, 1.0f);
    if (bowcharacter) bowcharacter->set_Gagebar(value);
}

void Usercharacter_Controller::update() {
    if (!isActivated) return;
    const bh::Input* input = world().service<bh::Input>();
    if (!input) return;
    switch (drag_.read(*input)) {
        case bh::DragPhase::Press:
            press();
            break;
        case bh::DragPhase::Held:
            hold();
            break;
        case bh::DragPhase::Release:
            release();
            break;
        case bh::DragPhase::Cancel:
            hide_aim();
            break;
        // A press on a HUD button or a window is the UI's: no aim, and a drag left unreleased is over.
        case bh::DragPhase::None:
            // This can only clear isDown, never set it; press alone does that.
            isDown = isDown && drag_.dragging();
            break;
    }
}

void Usercharacter_Controller::press() {
    BowCharacter* archer = bowcharacter.get();
    Firstpos = drag_.press_point();
    if (blackcircle) {
        blackcircle->transform().set_position(bh::Vec3(Firstpos));
        blackcircle->set_active(true);
    }
    if (linerenderer) {
        show(&linerenderer->game_object(), true);
        // Both ends start at the press point, so the line has no length until hold moves end 1 to
        // the finger.
        linerenderer->set_position(0, bh::Vec3(Firstpos));
        linerenderer->set_position(1, bh::Vec3(Firstpos));
    }
    if (archer) {
        if (archer->hand) {
            archer->hand->set_active(true);
            // The last drag left the hand pulled back, so it returns to its rest position before
            // it is seen again.
            archer->hand->transform().set_local_position({0, 0, 0});
        }
        show(archer->bow_targetline.get(), true);
    }
    set_gagebar(0);
    isDown = true;
}

void Usercharacter_Controller::hold() {
    BowCharacter* archer = bowcharacter.get();
    // Kept for release, which fires along the pull of the last held frame and does not read the
    // drag again.
    direct_Vec = drag_.pull();
    if (archer) archer->Aim(direct_Vec);
    // The gauge grows per held frame, not per second: with Gage1Tick at 0.25 it is full after four
    // frames and then stays at 1.
    set_gagebar(gagevalue + Gage1Tick);
    // A pull of 1.5 gives 0.5, and 3 or more gives 1, the furthest the hand moves back.
    float h = std::clamp(drag_.pull_length() / 3.0f, 0.0f, 1.0f);  // lerp(0, 1, t) is t
    if (archer && archer->hand) archer->hand->transform().set_local_position({-h, 0, 0});
    if (linerenderer) linerenderer->set_position(1, bh::Vec3(drag_.finger()));
}

std::optional<bh::Vec2> Usercharacter_Controller::launch_velocity(bool report) const {
    // A missing table row is an authoring fault: whoever meets it stops there.
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* data = record();
    if (!tables || !data) return std::nullopt;
    // With report false a caller can ask for the velocity without raising a content fault; the
    // result is empty either way.
    auto fault = [this, report](const std::string& what) {
        if (report) game_common::content_fault(world(), what);
        return std::nullopt;
    };
    if (!tables->per_abilitylv_Table) return fault("ERDTable_Manager: no ability table");
    int32_t b = data->Get_selectedBowNum();
    const Per_BowTable::Param* bow = tables->getper_bowtable(b);
    if (!bow) return fault("ERDTable_Manager: no bow row for bow " + std::to_string(b));
    // The tension level truncated toward zero, then the level lookup (list position L - 1).
    const Per_AbilityLv::Param* row = tables->getAbilitylvRowdata(static_cast<int32_t>(bow->장력));
    if (!row)
        return fault("ERDTable_Manager: no ability row for the tension level of bow " + std::to_string(b));
    // Normalizing removes the pull's length, so only tension and gauge set the speed: a pull of
    // (3, 4) with tensionVal 20 and a gauge of 0.5 gives (6, 8), a speed of 10.
    return direct_Vec.normalized() * (row->tensionVal * gagevalue);
}

void Usercharacter_Controller::release() {
    std::optional<bh::Vec2> launch = launch_velocity(true);
    if (!launch) return;
    bh::Vec2 v = *launch;
    // A launch value exists only if the tables and the record were both found, which is why
    // neither is tested again here.
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    int32_t b = record()->Get_selectedBowNum();
    BowCharacter* archer = bowcharacter.get();
    if (archer) archer->SHOT(v);
    if (const std::string* sound = combat_detail::entry(tables->arrow_whenfire_soundarray, b))
        game_common::play_effect(*sound);
    hide_aim();
}

// Ends the drag for both a shot and a cancel; gagevalue is left as it is, since the next press
// empties it.
void Usercharacter_Controller::hide_aim() {
    BowCharacter* archer = bowcharacter.get();
    if (archer) {
        show(archer->hand.get(), false);
        show(archer->bow_targetline.get(), false);
    }
    show(blackcircle.get(), false);
    if (linerenderer) show(&linerenderer->game_object(), false);
    isDown = false;
}
