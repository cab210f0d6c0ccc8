#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/data/Userdata_DefeatEventData.h"
#include "game/data/Userdata_PerStage.h"
#include "game/data/eventclass.h"

/// The whole persistent state of a player. Saved fields are plain members under their saved names
/// so the save file can map them one to one; holders are not saved and come into being on first
/// access through their properties (a record read from a file has none).
///
/// Every setter stores first and then raises its holder, on every call, also when the value did not
/// change.
class UserDataClass {
  public:
    /// Tag for a record as read from the save file: no holders at all, lists as the file gives them.
    struct AsLoaded {};

    /// A brand-new record: every holder but CoinEvent empty, empty lists, all numbers 0, sound on.
    UserDataClass();
    explicit UserDataClass(AsLoaded) {}

    // --- saved fields, in declaration order ---------------------------------------------------
    bool is_BgmSoundoff = false;
    bool is_EffectSoundoff = false;
    int32_t left_rewardad_time = 0;
    /// Owned bows in order of acquisition; absent when a file stored none.
    std::optional<std::vector<int32_t>> CurrentBowList;
    int32_t selectedBowNum = 0;
    int32_t STRLv = 0;
    double STRExp = 0;
    int32_t castleLv = 0;
    double Coin = 0;
    int32_t stageNum = 0;
    /// Entries are shared so that the objects handed out by the getters are the stored ones.
    std::vector<std::shared_ptr<Userdata_PerStage>> UserStageList;
    std::vector<std::shared_ptr<Userdata_DefeatEventData>> UserEventList;

    // --- holders (not saved); null until first access -----------------------------------------
    std::unique_ptr<eventclass> pri_is_BgmSoundoffchange_Event;
    std::unique_ptr<eventclass> pri_is_EffectSoundoffchange_Event;
    std::unique_ptr<eventclass> pri_left_rewardad_timechange_Event;
    std::unique_ptr<eventclass> pri_bowlistchanged_Event;
    std::unique_ptr<eventclass> pri_selectedBowNumchange_Event;
    std::unique_ptr<eventclass> pri_STRlVchange_Event;
    std::unique_ptr<eventclass> pri_strlvUp_Event;
    std::unique_ptr<eventclass> pri_strexpchange_Event;
    std::unique_ptr<eventclass> pri_CastlelVchange_Event;
    std::unique_ptr<eventclass> CoinEvent;
    std::unique_ptr<eventclass> pri_stageNumchange_Event;

    // --- holder properties: create the holder on first access ---------------------------------
    eventclass& is_BgmSoundoffchange_Event() { return holder(pri_is_BgmSoundoffchange_Event); }
    eventclass& is_EffectSoundoffchange_Event() { return holder(pri_is_EffectSoundoffchange_Event); }
    eventclass& left_rewardad_timechange_Event() { return holder(pri_left_rewardad_timechange_Event); }
    eventclass& bowlistchanged_Event() { return holder(pri_bowlistchanged_Event); }
    eventclass& selectedBowNumchange_Event() { return holder(pri_selectedBowNumchange_Event); }
    eventclass& STRlVchange_Event() { return holder(pri_STRlVchange_Event); }
    eventclass& strlvUp_Event() { return holder(pri_strlvUp_Event); }
    eventclass& strexpchange_Event() { return holder(pri_strexpchange_Event); }
    eventclass& CastlelVchange_Event() { return holder(pri_CastlelVchange_Event); }
    eventclass& coinevent() { return holder(CoinEvent); }
    eventclass& stageNumchange_Event() { return holder(pri_stageNumchange_Event); }

    // --- accessors ----------------------------------------------------------------------------
    bool Get_is_BgmSoundoff() const { return is_BgmSoundoff; }
    void Set_is_BgmSoundoff(bool v);
    bool Get_is_EffectSoundoff() const { return is_EffectSoundoff; }
    void Set_is_EffectSoundoff(bool v);
    int32_t Get_left_rewardad_time() const { return left_rewardad_time; }
    void Set_left_rewardad_time(int32_t v);

    /// The owned bows; an absent list first becomes a list holding only bow 0.
    std::vector<int32_t>& currentBowList();
    /// Appends the bow if it is not owned yet; raises bowlistchanged_Event either way.
    void addBow(int32_t bowNum);
    int32_t Get_selectedBowNum() const { return selectedBowNum; }
    void Set_selectedBowNum(int32_t v);

    /// Never less than 1.
    int32_t Get_STRlV() const;
    void Set_STRlV(int32_t v);
    double Get_STRExp() const { return STRExp; }
    /// Stores the EXP and gains at most one level if it reaches the current level's upgradeCoin and
    /// the ability table has a row for the next level; at the last row the EXP only accumulates.
    void Set_STRExp(double v);
    void STRexp_up(double amount) { Set_STRExp(STRExp + amount); }

    /// Never less than 1.
    int32_t Get_CastlelV() const;
    void Set_CastlelV(int32_t v);

    double coin() const { return Coin; }
    /// Stores the amount rounded toward minus infinity, so coins stay whole.
    void coin(double v);

    int32_t Get_stageNum() const { return stageNum; }
    void Set_stageNum(int32_t v);

    bool is_userstagedata_exist(int32_t stage) const { return get_userstagelist(stage) != nullptr; }
    /// The first entry for the stage, in list order, or null. Callers change it in place.
    Userdata_PerStage* get_userstagelist(int32_t stage) const;
    bool is_userdefeateventdata_exist(int32_t stage) const {
        return get_userdefeateventdata(stage) != nullptr;
    }
    Userdata_DefeatEventData* get_userdefeateventdata(int32_t stage) const;

  private:
    static eventclass& holder(std::unique_ptr<eventclass>& field) {
        if (!field) field = std::make_unique<eventclass>();
        return *field;
    }
};
