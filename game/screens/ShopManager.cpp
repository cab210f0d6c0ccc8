/*
 * Turns the player's record and the bow tables into what the shop screen shows, and turns presses
 * back into changes of the record. Enabling subscribes to the record's events and runs each
 * handler once; after that, the same handlers repaint only their own part when an event arrives.
 * Separately, the per-frame update scales the carousel and refills the info panel when another bow
 * reaches the centre. Bow numbers double as list indexes throughout, so the authored lists must
 * keep the table's order.
 */
#include "game/screens/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/GameManager.h"
#include "game/common/Alarm.h"
#include "game/common/ContentFault.h"
#include "game/common/Instance.h"
#include "game/common/NumberText.h"
#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/monetisation/AdManager.h"
#include "game/screens/ShopCommon.h"
#include "game/screens/Shop_Buywindow.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"

namespace {

// Skips an unset reference, so a scene may leave out optional objects.
template <class T>
void show(const bh::Ref<T>& object, bool shown) {
    if (object) object->set_active(shown);
}

}  // namespace

void ShopManager::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
}

void ShopManager::on_enable() {
    UserDataClass* rec = game_common::record();
    // Returning before the flag is set also turns start and on_disable into no-ops.
    if (!rec) return;  // the record must be loaded before the shop is enabled
    subscribed_ = true;
    rec->coinevent().add(this, &ShopManager::coinchanged);
    rec->selectedBowNumchange_Event().add(this, &ShopManager::selectedbowChanged);
    rec->bowlistchanged_Event().add(this, &ShopManager::havebowlist_changed);
    // The handlers are called directly because the screen must show the present values before any
    // event is raised.
    selectedbowChanged();
    coinchanged();
    havebowlist_changed();
    rec->left_rewardad_timechange_Event().add(this, &ShopManager::rewardlefttime_changed);
    rewardlefttime_changed();
    if (Coinrewardtext) Coinrewardtext->text = std::to_string(GameManager::adrewardcoin);
    set_eventbow_overlays();
}

void ShopManager::start() {
    if (subscribed_) rewardlefttime_changed();
}

void ShopManager::on_disable() {
    if (!subscribed_) return;
    subscribed_ = false;
    UserDataClass* rec = game_common::record();
    // With no record left there is nothing to unsubscribe from; the flag is already cleared, so a
    // later enable starts afresh.
    if (!rec) return;
    rec->coinevent().remove(this, &ShopManager::coinchanged);
    rec->selectedBowNumchange_Event().remove(this, &ShopManager::selectedbowChanged);
    rec->bowlistchanged_Event().remove(this, &ShopManager::havebowlist_changed);
    rec->left_rewardad_timechange_Event().remove(this, &ShopManager::rewardlefttime_changed);
}

// Interpolates linearly from scale_max at the centre to scale_min at the threshold. With threshold
// 2, scale_min 0.5 and scale_max 1.5, a distance of 0.5 gives t = 0.25 and a scale of 1.25. A zero
// threshold skips the division and gives scale_min.
float ShopManager::carousel_scale(float d, float current_x, float threshold, float scale_min,
                                  float scale_max) {
    if (d > threshold) return current_x == 1.0f ? 1.0f : scale_min;
    float t = threshold > 0 ? std::clamp(d / threshold, 0.0f, 1.0f) : 1.0f;
    return scale_max + (scale_min - scale_max) * t;
}

void ShopManager::update() {
    // Without a grid the zone is 0 wide, and since no distance is below 0, the panel is never
    // refilled from here.
    const float centre_zone = gridgroup ? gridgroup->cell_size.x : 0.0f;
    for (size_t i = 0; i < CharacterTransList.size(); ++i) {
        if (!CharacterTransList[i]) continue;
        bh::Transform* item = &CharacterTransList[i]->transform();
        const float d = std::fabs(item->position().x);
        const float current = item->local_scale().x;
        const float s = carousel_scale(d, current, x_distance_threshold, scalemin, scalemax);
        // Items out here skip the centre test, so an item must be within both the threshold and
        // the cell width to fill the panel.
        if (d > x_distance_threshold) {
            if (current != 1.0f) item->set_local_scale({s, s, s});
            continue;
        }
        item->set_local_scale({s, s, s});
        const auto bow = static_cast<int32_t>(i);
        // Comparing with DisplayBowNum keeps a bow resting at the centre from refilling the panel
        // and replaying the sound every frame.
        if (d < centre_zone && bow != DisplayBowNum) {
            DisplayBowNum = bow;
            set_charactercost_display(bow);
        }
    }
}

void ShopManager::coinchanged() {
    UserDataClass* rec = game_common::record();
    if (coin_text && rec) coin_text->text = game_common::double_text(rec->coin());
}

void ShopManager::selectedbowChanged() {
    UserDataClass* rec = game_common::record();
    if (!rec) return;
    for (size_t i = 0; i < selectedTransList.size(); ++i)
        if (bh::RectTransform* marker = selectedTransList[i].get())
            marker->game_object().set_active(static_cast<int32_t>(i) == rec->Get_selectedBowNum());
}

void ShopManager::havebowlist_changed() {
    UserDataClass* rec = game_common::record();
    if (!rec) return;
    for (size_t i = 0; i < LockobjList.size(); ++i)
        show(LockobjList[i], !shop_detail::owns(*rec, static_cast<int32_t>(i)));
}

// Without an ad manager the offer is hidden.
void ShopManager::rewardlefttime_changed() {
    AdManager* ads = AdManager::instance.get();
    show(CoinRewardObj, ads && ads->isRewardAd_Possible());
}

void ShopManager::set_charactercost_display(int32_t bow) {
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* rec = game_common::record();
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bow) : nullptr;
    if (!rec) return;
    // A missing table manager ends here too, as a null row. The panel keeps its previous contents,
    // and past this point `tables` is known to be non-null.
    if (!row)
        return game_common::content_fault(world(), "ShopManager: no bow row for bow " + std::to_string(bow));
    if (Character_Nametext) Character_Nametext->text = bh::tr(row->Name);
    show(CharacterCostinfoObj, !shop_detail::gift_row(*tables, bow) && !shop_detail::owns(*rec, bow));
    game_common::play_effect(game_common::EffectSound::shopbowchanged);
    if (Character_CoinText) Character_CoinText->text = std::to_string(row->Cost);
    if (bow_spdtext) bow_spdtext->text = std::to_string(row->spdLv);
    if (bow_tensiontext) bow_tensiontext->text = game_common::float_text(row->장력);
}

void ShopManager::bow_Onclick(int32_t bow) {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    UserDataClass* rec = game_common::record();
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    if (!rec || !tables) return;
    // Ownership is tested before the gift row, so a gift bow already earned is selected like any
    // other.
    if (shop_detail::owns(*rec, bow)) {
        rec->Set_selectedBowNum(bow);
        bh::trace(world(), "bow_selected", {{"bowNum", bow}});
        return;
    }
    const stageDefeatEvent_Table::Param* gift = shop_detail::gift_row(*tables, bow);
    if (!gift) {
        if (shop_buywindow) shop_buywindow->register_(bow);
        return;
    }
    // stageNum counts from zero while players count from one: a row with stageNum 9 reads "STAGE
    // 10".
    game_common::create_alarmtext(
        bh::format_text(bh::tr("Open At STAGE {0}"), {std::to_string(gift->stageNum + 1)}));
}

void ShopManager::Back() {
    game_common::save_record();  // leaving a screen keeps what was bought on it
    world().load_scene("GameScene");
}

// Asks again rather than relying on the button being visible, because availability may have
// changed since the offer was last refreshed.
void ShopManager::rewardbtn_onclick() {
    AdManager* ads = AdManager::instance.get();
    if (ads && ads->isRewardAd_Possible())
        ads->rewardAdShow();
    else
        game_common::create_alarmtext(bh::tr("Impossible"));
}

void ShopManager::set_eventbow_overlays() {
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* rec = game_common::record();
    if (!tables || !tables->per_bowtable || !rec) return;
    const size_t rows = tables->per_bowtable->param.size();
    // Stops at the shorter of table and overlay list; overlays beyond the table's rows keep their
    // authored state.
    for (size_t n = 0; n < rows && n < eventbow_block_objlist.size(); ++n) {
        const auto bow = static_cast<int32_t>(n);
        const stageDefeatEvent_Table::Param* gift = shop_detail::gift_row(*tables, bow);
        if (!gift || shop_detail::owns(*rec, bow)) {
            show(eventbow_block_objlist[n], false);
            continue;
        }
        show(eventbow_block_objlist[n], true);
        // The label list may be shorter than the overlay list, so it has its own bounds check; the
        // overlay then shows without a stage text.
        if (n < eventbow_stage_textlist.size() && eventbow_stage_textlist[n])
            eventbow_stage_textlist[n]->text =
                bh::format_text(bh::tr("STAGE {0}"), {std::to_string(gift->stageNum + 1)});
    }
}
