#include "game/screens/UI_Manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "game/battle/GameManager.h"
#include "game/common/Alarm.h"
#include "game/common/NumberText.h"
#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Gamemathmanager.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"

using game_common::record;

namespace {

/// Coins as a whole number, as the other coin events give them; late-game amounts beyond 64 bits
/// stay real numbers rather than wrap.
void trace_bought(bh::World& world, const char* kind, int32_t level, double coins) {
    if (std::fabs(coins) < 9.0e18)
        bh::trace(world, "level_bought",
                  {{"kind", kind}, {"level", level}, {"coins", static_cast<int64_t>(coins)}});
    else
        bh::trace(world, "level_bought", {{"kind", kind}, {"level", level}, {"coins", coins}});
}

}  // namespace

void UI_Manager::on_enable() {
    UserDataClass* rec = record();
    if (!rec) return;  // the record must be loaded before the HUD is enabled
    subscribed_ = true;
    subscribed_record_ = rec;
    rec->coinevent().add(this, &UI_Manager::CoinChangedCallback);
    rec->is_BgmSoundoffchange_Event().add(this, &UI_Manager::bgmsoundoff_Callback);
    rec->is_EffectSoundoffchange_Event().add(this, &UI_Manager::effectSoundoff_Callback);
    CoinChangedCallback();
    bgmsoundoff_Callback();
    effectSoundoff_Callback();
    rec->STRlVchange_Event().add(this, &UI_Manager::str_change_callback);
    rec->stageNumchange_Event().add(this, &UI_Manager::stageNuMChanged);
    str_change_callback();
    stageNuMChanged();
}

void UI_Manager::on_disable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // At the end of the run the save manager may go first; its record then went with it.
    UserDataClass* rec = record();
    if (!rec || rec != subscribed_record_) return;
    rec->coinevent().remove(this, &UI_Manager::CoinChangedCallback);
    rec->STRlVchange_Event().remove(this, &UI_Manager::str_change_callback);
    rec->stageNumchange_Event().remove(this, &UI_Manager::stageNuMChanged);
    rec->is_BgmSoundoffchange_Event().remove(this, &UI_Manager::bgmsoundoff_Callback);
    rec->is_EffectSoundoffchange_Event().remove(this, &UI_Manager::effectSoundoff_Callback);
}

// --- refresh callbacks ------------------------------------------------------------------------

void UI_Manager::CoinChangedCallback() {
    UserDataClass* rec = record();
    if (!rec) return;
    const double coins = rec->coin();
    if (CoinText) CoinText->text = game_common::double_text(coins);
    if (!newbowObj) return;
    // Gift-only bows count too: the marker only says that the coins would reach a bow not owned.
    bool affordable = false;
    auto* tables = ERDTable_Manager::instance.get();
    if (tables && tables->per_bowtable) {
        const auto& owned = rec->currentBowList();
        for (const auto& row : tables->per_bowtable->param) {
            if (std::find(owned.begin(), owned.end(), row.bowNum) != owned.end()) continue;
            if (row.Cost <= coins) {
                affordable = true;
                break;
            }
        }
    }
    newbowObj->set_active(affordable);
}

void UI_Manager::bgmsoundoff_Callback() {
    UserDataClass* rec = record();
    if (rec && bgmoff) bgmoff->set_active(rec->Get_is_BgmSoundoff());
}

void UI_Manager::effectSoundoff_Callback() {
    UserDataClass* rec = record();
    if (rec && effectoff) effectoff->set_active(!rec->Get_is_EffectSoundoff());
}

void UI_Manager::str_change_callback() {
    UserDataClass* rec = record();
    if (!rec) return;
    if (STRlV_TEXT) STRlV_TEXT->text = std::to_string(rec->Get_STRlV());
    if (dmg_text && GameManager::instance)
        dmg_text->text = Gamemathmanager::Numberto_alphanumber(GameManager::instance->get_currentdamage());
}

void UI_Manager::stageNuMChanged() {
    UserDataClass* rec = record();
    if (rec && stageText)
        stageText->text = bh::format_text(bh::tr("cleared: {0}"), {std::to_string(rec->Get_stageNum())});
}

// --- buttons ----------------------------------------------------------------------------------

const Per_AbilityLv::Param* UI_Manager::upgrade_row(int32_t level) {
    auto* tables = ERDTable_Manager::instance.get();
    if (!tables || level == INT32_MAX || !tables->getAbilitylvRowdata(level + 1)) return nullptr;
    return tables->getAbilitylvRowdata(level);
}

void UI_Manager::strup_onclick() {
    UserDataClass* rec = record();
    if (!rec) return;
    const Per_AbilityLv::Param* row = upgrade_row(rec->Get_STRlV());
    if (!row || row->upgradeCoin > rec->coin()) return;
    // The exact price: the setter rounds the rest down, so a fractional price costs one coin more.
    rec->coin(rec->coin() - row->upgradeCoin);
    rec->Set_STRlV(rec->Get_STRlV() + 1);
    trace_bought(world(), "STR", rec->Get_STRlV(), rec->coin());
}

void UI_Manager::castleup_onclick() {
    UserDataClass* rec = record();
    if (!rec) return;
    const Per_AbilityLv::Param* row = upgrade_row(rec->Get_CastlelV());
    if (!row || row->upgradeCoin > rec->coin()) return;
    // The price cut to a whole number. Cut in double width: late prices pass any 32-bit range,
    // and a wrapped price would pay the player instead of charging.
    rec->coin(rec->coin() - std::trunc(row->upgradeCoin));
    rec->Set_CastlelV(rec->Get_CastlelV() + 1);
    trace_bought(world(), "castle", rec->Get_CastlelV(), rec->coin());
}

void UI_Manager::bgm_onclick() {
    if (UserDataClass* rec = record()) rec->Set_is_BgmSoundoff(!rec->Get_is_BgmSoundoff());
}

void UI_Manager::effectsound_onlick() {
    if (UserDataClass* rec = record()) rec->Set_is_EffectSoundoff(!rec->Get_is_EffectSoundoff());
}

void UI_Manager::shopbtn_onclick() {
    game_common::save_record();  // leaving a screen keeps what was done on it
    world().load_scene("CharacterShopScene");
}

void UI_Manager::victorybtn() {
    UserDataClass* rec = record();
    GameManager* gm = GameManager::instance.get();
    if (!rec || !gm) return;
    if (gm->Scenestate != SCENE_STATE::GAMEVICTORY) {
        // A win would advance the stage; the last stage has none after it, so the record would
        // point past the stage table. Say so as the tap-to-start layer does.
        const stage_Table::Param* current = game_common::stage_row(rec->Get_stageNum());
        if (!current || current->isLast) {
            game_common::create_alarmtext(bh::tr("LAST STAGE!"));
            return;
        }
    }
    gm->to_GameVictory();
    const stage_Table::Param* next = game_common::stage_row(rec->Get_stageNum());
    if (next) rec->Set_STRlV(next->startSTRlv);
}

void UI_Manager::noads_onclick() {}

void UI_Manager::playbuttonsound() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
}
