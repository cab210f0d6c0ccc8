#pragma once
#include <cstdint>

#include "game/data/Per_AbilityLv.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class UserDataClass;

/// The main screen's heads-up display: coins, STR level, damage per arrow and stage, the sound
/// switches' markers and the new-bow marker, and the HUD buttons (one STR level, one column level,
/// the two sound switches, the shop, the victory button and the no-ads button). It keeps no state
/// of its own: everything comes from the record and the design tables, refreshed through the
/// record's change notifications, which it subscribes to while enabled. Main thread only.
///
/// Every field is authored by the scene builder.
class UI_Manager : public bh::Component {
  public:
    /// STR level.
    bh::Ref<bh::Text> STRlV_TEXT;
    /// Damage of one arrow hit at the current STR level.
    bh::Ref<bh::Text> dmg_text;
    bh::Ref<bh::Text> CoinText;
    /// Shown while the music is off.
    bh::Ref<bh::GameObject> bgmoff;
    /// Shown while effect sounds are ON (the marker follows the inverse of the effect flag).
    bh::Ref<bh::GameObject> effectoff;
    /// The new-bow marker on the shop button.
    bh::Ref<bh::GameObject> newbowObj;
    bh::Ref<bh::Text> stageText;

    /// Subscribes the five refresh callbacks and runs each once.
    void on_enable() override;
    /// Unsubscribes the five refresh callbacks.
    void on_disable() override;

    // --- refresh callbacks ---------------------------------------------------------------------
    /// Coin text, and the new-bow marker: some bow not owned costs no more than the coins.
    void CoinChangedCallback();
    void bgmsoundoff_Callback();
    void effectSoundoff_Callback();
    /// STR level and the letter-suffixed damage of one hit.
    void str_change_callback();
    /// "stage: " and the stored stage number.
    void stageNuMChanged();

    // --- button handlers -----------------------------------------------------------------------
    /// Buys one STR level for the current level's upgradeCoin (coins round down, so a fractional
    /// price costs its whole part plus one). Traces `level_bought` {kind "STR", level, coins}.
    void strup_onclick();
    /// Buys one column level for the current level's upgradeCoin cut to a whole number. Traces
    /// `level_bought` {kind "castle", level, coins}.
    void castleup_onclick();
    void bgm_onclick();
    void effectsound_onlick();
    /// Loads "CharacterShopScene".
    void shopbtn_onclick();
    /// Wins the battle and sets the STR level to the next stage's starting level. Refused (with
    /// the alarm "LAST STAGE!") on the last stage, which has no stage after it.
    void victorybtn();
    /// Does nothing.
    void noads_onclick();
    /// The button click sound.
    void playbuttonsound();

    // --- lookups the HUD's labels share ---------------------------------------------------------
    /// The ability row whose upgradeCoin buys the next level from `level`, or null at the top: a
    /// level is for sale only when both the level being left and the one entered have a row, so
    /// no purchase ever leaves the table (a level past it would deal no damage).
    static const Per_AbilityLv::Param* upgrade_row(int32_t level);

  private:
    bool subscribed_ = false;
    UserDataClass* subscribed_record_ = nullptr;  // the record subscribed to (identity only)
};
