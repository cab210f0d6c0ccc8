/*
 * Offers one bow for coins and settles the answer. register_ stores the bow number and shows the
 * window; yes_onclick looks the row up again by that number, so the table's Cost decides the
 * charge, not the text shown. Both answers hide the window.
 */
#include "game/screens/Shop_Buywindow.h"

#include <string>

#include "game/common/Sounds.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/monetisation/CoinShopUI.h"
#include "game/screens/ShopCommon.h"
#include "game/screens/ShopManager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void Shop_Buywindow::register_(int32_t bow) {
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bow) : nullptr;
    if (!row) return;  // no row, nothing to offer
    bowNum = bow;
    if (cointext) cointext->text = std::to_string(row->Cost);
    game_object().set_active(true);
}

void Shop_Buywindow::yes_onclick() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    UserDataClass* rec = game_common::record();
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bowNum) : nullptr;
    ShopManager* shop = ShopManager::instance.get();
    // Without a row or a record nothing is charged and the window stays open; a missing shop only
    // skips the display updates.
    if (!row || !rec) return;
    // Coins equal to the Cost are enough: 500 coins buy a bow at 500 and leave 0.
    if (rec->coin() >= row->Cost) {
        rec->coin(rec->coin() - row->Cost);
        rec->addBow(bowNum);
        rec->Set_selectedBowNum(bowNum);
        bh::trace(world(), "bow_bought", {{"bowNum", bowNum}, {"coins", static_cast<int64_t>(rec->coin())}});
    } else if (shop) {
        if (shop->coinrockanimator) shop->coinrockanimator->set_trigger("rock");
        if (shop->coinshopui) shop->coinshopui->game_object().set_active(true);
    }
    if (shop) shop->set_charactercost_display(bowNum);
    game_object().set_active(false);
}

void Shop_Buywindow::no_onclick() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    game_object().set_active(false);
}
