/*
 * Shows a battle's result and pays its EXP into the player's record. activate fills the panel,
 * subscribes to the record's events and starts expup_routine, which pays in 30 ticks and then
 * saves. The callbacks redraw level, damage, EXP bar and ad button from the record's current
 * state. Because the record outlives the panel, on_disable has to undo the subscriptions.
 */
#include "game/battle/victoryscript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/BattleCommon.h"
#include "game/battle/GameManager.h"
#include "game/common/Ads.h"
#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Gamemathmanager.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"

using game_common::record;

float exp_bar_share(float share) {
    return std::clamp(share, 0.0f, 1.0f);
}

// Clamps before rounding: a share of 0.456 gives 45.6 and shows "46%", while 3.2 is cut to 1 and
// shows "100%".
std::string exp_percent_text(float share) {
    return std::to_string(std::lround(exp_bar_share(share) * 100.0f)) + "%";
}

void victoryscript::activate(bool victory) {
    isvictory = victory;
    game_object().set_active(true);
    // Closes the to-start button again, since the flag may still be true from the previous
    // battle's payout.
    isexpupend = false;
    if (victorydefeattext) victorydefeattext->text = isvictory ? bh::tr("VICTORY") : bh::tr("DEFEAT");
    GameManager* manager = GameManager::instance.get();
    if (killcounttext && manager) killcounttext->text = std::to_string(manager->deadenemyCount);
    if (rewardcointext) rewardcointext->text = "+" + std::to_string(GameManager::adrewardcoin);

    UserDataClass* ud = record();
    // Without a record just the outcome, kill and reward texts are set: nothing is subscribed and
    // no payout starts.
    if (!ud) return;
    battle_detail::show_bow_sprite(bowimage.get(), ud->Get_selectedBowNum());

    // Each display callback is also called by hand to draw the starting values. levelup_callback
    // is not, as that would spawn the effect without a level gained.
    ud->STRlVchange_Event().add(this, &victoryscript::lvchanged_callback);
    lvchanged_callback();
    ud->strexpchange_Event().add(this, &victoryscript::expchanged_callback);
    expchanged_callback();
    ud->strlvUp_Event().add(this, &victoryscript::levelup_callback);
    ud->left_rewardad_timechange_Event().add(this, &victoryscript::adlefttime_changed_callback);
    // One count stands for the whole group of four subscriptions.
    subscriptions_ += 1;
    adlefttime_changed_callback();

    // Started after the subscriptions so that the record changes made by the ticks find their
    // listeners in place.
    start_routine(expup_routine());
}

bh::Routine victoryscript::expup_routine() {
    isexpupend = false;
    GameManager* manager = GameManager::instance.get();
    // The total is read once, before the first wait, so EXP added to the battle later is not paid.
    // A total of 300 gives ticks of 10 after a victory, or 7 after a defeat with the factor 0.7,
    // paying 300 or 210 in all.
    double tickamount = (manager ? manager->totalExp : 0.0) / 30.0;
    if (!isvictory) tickamount *= GameManager::expscaler_whendefeat;
    int tickcount = 0;
    co_await bh::next_frame();
    for (;;) {
        game_common::play_effect(game_common::EffectSound::tick);
        UserDataClass* ud = record();
        if (!ud) co_return;
        // Adds to the value read in this very tick, so changes made to the record between ticks
        // are kept.
        ud->Set_STRExp(tickamount + ud->Get_STRExp());
        bh::trace(world(), "exp_tick",
                  {{"amount", tickamount}, {"STRExp", ud->Get_STRExp()}, {"STRLv", ud->Get_STRlV()}});
        tickcount += 1;
        // The 30th tick opens the button and saves without waiting another frame, so no click can
        // come between the two.
        if (tickcount >= 30) {
            isexpupend = true;
            // The battle is paid: keep it, so a crash or a killed game cannot lose a won stage.
            game_common::save_record();
            co_return;
        }
        co_await bh::next_frame();
    }
}

void victoryscript::tostartconclick() {
    if (isexpupend && GameManager::instance) GameManager::instance->to_TAPTOSTART();
}

void victoryscript::rewardad_onclick() {
    game_common::rewardAdShow();
}

void victoryscript::lvchanged_callback() {
    UserDataClass* ud = record();
    if (!ud) return;
    if (lvtext) lvtext->text = std::to_string(ud->Get_STRlV());
    // Damage is redrawn with the level because it comes from the ability row of the STR level.
    if (dmgtext && GameManager::instance)
        dmgtext->text = Gamemathmanager::Numberto_alphanumber(GameManager::instance->get_currentdamage());
}

void victoryscript::expchanged_callback() {
    UserDataClass* ud = record();
    auto* tables = ERDTable_Manager::instance.get();
    if (!ud || !tables) return;
    const Per_AbilityLv::Param* row = tables->getAbilitylvRowdata(ud->Get_STRlV());
    if (!row) return;
    // Share of the current level's requirement: 30 EXP against an upgradeCoin of 120 gives 0.25, a
    // quarter bar and "25%".
    const auto share = static_cast<float>(ud->Get_STRExp() / row->upgradeCoin);
    if (exppercentimage) exppercentimage->set_fill_amount(exp_bar_share(share));
    if (exppercenttext) exppercenttext->text = exp_percent_text(share);
}

void victoryscript::levelup_callback() {
    if (UserDataClass* ud = record()) bh::trace(world(), "str_level", {{"level", ud->Get_STRlV()}});
    if (!levelupEff || !levelupeff_parent) return;
    bh::GameObject& effect = world().instantiate(levelupEff, &levelupeff_parent->transform());
    // Puts the effect exactly on its parent, whatever position the template carries.
    effect.transform().set_local_position({0, 0, 0});
}

void victoryscript::adlefttime_changed_callback() {
    if (!rewardBtnObj) return;
    rewardBtnObj->set_active(game_common::isRewardAd_Possible());
}

void victoryscript::on_disable() {
    unsubscribe_all();
}

void victoryscript::unsubscribe_all() {
    UserDataClass* ud = record();
    // The record outlives this panel, so every subscription activate made must go, also when
    // activate ran twice; a leftover one would call a destroyed panel after the next scene load.
    for (; subscriptions_ > 0; --subscriptions_) {
        if (!ud) continue;
        ud->STRlVchange_Event().remove(this, &victoryscript::lvchanged_callback);
        ud->strexpchange_Event().remove(this, &victoryscript::expchanged_callback);
        ud->strlvUp_Event().remove(this, &victoryscript::levelup_callback);
        ud->left_rewardad_timechange_Event().remove(this, &victoryscript::adlefttime_changed_callback);
    }
}
