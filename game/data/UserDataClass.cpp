/*
 * Gives the player record its behaviour: setters store the value first and raise the matching
 * event afterwards, so a listener that reads the record finds the new state. Levels are held at 1
 * or more on reading as well as on writing, because loading fills the fields directly. Raising the
 * EXP can also raise the level, with the ability table setting the price.
 */
#include "game/data/UserDataClass.h"

#include <algorithm>
#include <cmath>

#include "game/data/ERDTable_Manager.h"

namespace {
int32_t at_least_one(int32_t v) {
    return v < 1 ? 1 : v;
}
}  // namespace

UserDataClass::UserDataClass()
    : CurrentBowList(std::vector<int32_t>{}),
      pri_is_BgmSoundoffchange_Event(std::make_unique<eventclass>()),
      pri_is_EffectSoundoffchange_Event(std::make_unique<eventclass>()),
      pri_left_rewardad_timechange_Event(std::make_unique<eventclass>()),
      pri_bowlistchanged_Event(std::make_unique<eventclass>()),
      pri_selectedBowNumchange_Event(std::make_unique<eventclass>()),
      pri_STRlVchange_Event(std::make_unique<eventclass>()),
      pri_strlvUp_Event(std::make_unique<eventclass>()),
      pri_strexpchange_Event(std::make_unique<eventclass>()),
      pri_CastlelVchange_Event(std::make_unique<eventclass>()),
      pri_stageNumchange_Event(std::make_unique<eventclass>()) {}

void UserDataClass::Set_is_BgmSoundoff(bool v) {
    is_BgmSoundoff = v;
    is_BgmSoundoffchange_Event().go_event();
}

void UserDataClass::Set_is_EffectSoundoff(bool v) {
    is_EffectSoundoff = v;
    is_EffectSoundoffchange_Event().go_event();
}

void UserDataClass::Set_left_rewardad_time(int32_t v) {
    left_rewardad_time = v;
    left_rewardad_timechange_Event().go_event();
}

// An absent list becomes bow 0 alone on first use; an empty one is returned as it is. Changes made
// through the reference raise no event.
std::vector<int32_t>& UserDataClass::currentBowList() {
    if (!CurrentBowList) CurrentBowList = std::vector<int32_t>{0};
    return *CurrentBowList;
}

void UserDataClass::addBow(int32_t bowNum) {
    auto& bows = currentBowList();
    if (std::find(bows.begin(), bows.end(), bowNum) == bows.end()) bows.push_back(bowNum);
    // Raised even when the bow was already owned and the list stayed the same.
    bowlistchanged_Event().go_event();
}

void UserDataClass::Set_selectedBowNum(int32_t v) {
    selectedBowNum = v;
    selectedBowNumchange_Event().go_event();
}

int32_t UserDataClass::Get_STRlV() const {
    return at_least_one(STRLv);
}

void UserDataClass::Set_STRlV(int32_t v) {
    STRLv = at_least_one(v);
    STRlVchange_Event().go_event();
}

void UserDataClass::Set_STRExp(double v) {
    STRExp = v;
    // Without a row for the level there is no threshold to reach: the EXP just accumulates.
    ERDTable_Manager* tables = ERDTable_Manager::live_instance();
    const Per_AbilityLv::Param* row = tables ? tables->getAbilitylvRowdata(Get_STRlV()) : nullptr;
    // The last row's level is the top: EXP beyond it is kept, but no level without a row is reached,
    // where every arrow would deal nothing.
    const int32_t lv = Get_STRlV();
    // The first test keeps lv + 1 from overflowing.
    const bool next_exists = lv < INT32_MAX && tables && tables->getAbilitylvRowdata(lv + 1);
    // One call gains at most one level: at a price of 100, an EXP of 250 leaves 150 and the rest
    // waits for the next call. The price is taken off first, so level listeners already see the
    // reduced EXP.
    if (row && next_exists && STRExp >= row->upgradeCoin) {
        STRExp -= row->upgradeCoin;
        Set_STRlV(lv + 1);
        strlvUp_Event().go_event();
    }
    strexpchange_Event().go_event();
}

int32_t UserDataClass::Get_CastlelV() const {
    return at_least_one(castleLv);
}

void UserDataClass::Set_CastlelV(int32_t v) {
    castleLv = at_least_one(v);
    CastlelVchange_Event().go_event();
}

void UserDataClass::coin(double v) {
    // Rounds down to whole coins: 12.9 becomes 12.
    Coin = std::floor(v);
    coinevent().go_event();
}

void UserDataClass::Set_stageNum(int32_t v) {
    stageNum = v;
    stageNumchange_Event().go_event();
}

// The record keeps ownership of the entry; null means the stage has none.
Userdata_PerStage* UserDataClass::get_userstagelist(int32_t stage) const {
    for (const auto& e : UserStageList)
        if (e && e->stageNum == stage) return e.get();
    return nullptr;
}

Userdata_DefeatEventData* UserDataClass::get_userdefeateventdata(int32_t stage) const {
    for (const auto& e : UserEventList)
        if (e && e->stageNum == stage) return e.get();
    return nullptr;
}
