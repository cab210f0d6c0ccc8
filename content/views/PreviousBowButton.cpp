/*
 * Compares the selected bow and the number of owned bows with the last frame's, and offers the
 * replaced bow back when the selection changes as the number grows. on_enable takes the starting
 * values, update moves them on and shows or hides the offer, and take selects the old bow through
 * the shop.
 */
#include "content/views/PreviousBowButton.h"

#include "content/views/CarouselCentre.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "game/screens/ShopManager.h"
#include "platform/text/Translate.h"

namespace content {

void PreviousBowButton::on_enable() {
    if (UserDataClass* rec = game_common::record()) {
        in_use_ = rec->Get_selectedBowNum();
        owned_ = rec->currentBowList().size();
    }
    if (offer) offer->set_active(false);
}

void PreviousBowButton::update() {
    UserDataClass* rec = game_common::record();
    const ShopManager* shop = ShopManager::instance.get();
    if (!rec || !shop || !offer) return;
    const int32_t now = rec->Get_selectedBowNum();
    const size_t owned = rec->currentBowList().size();
    if (now != in_use_) {
        // A bow that came with a purchase replaced the one before it; a bow picked by hand did not.
        previous_ = owned > owned_ ? in_use_ : -1;
        in_use_ = now;
    }
    // Stored only after the check above, which needs the earlier count: 3 owned becoming 4 while
    // the selection goes from 2 to 5 makes previous_ 2.
    owned_ = owned;
    // Looking at another bow than the one just bought ends the offer.
    if (shop->DisplayBowNum != last_display_) {
        // The display moving to the bow now in use keeps the offer.
        if (shop->DisplayBowNum != now) previous_ = -1;
        last_display_ = shop->DisplayBowNum;
    }
    const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const Per_BowTable::Param* row = tables && previous_ >= 0 ? tables->getper_bowtable(previous_) : nullptr;
    if (row && label) label->text = bh::format_text(bh::tr("Back to {0}"), {bh::tr(row->Name)});
    if (offer->active_self() != (row != nullptr)) offer->set_active(row != nullptr);
}

void PreviousBowButton::take() {
    ShopManager* shop = ShopManager::instance.get();
    if (previous_ < 0 || !shop) return;
    const int32_t bow = previous_;
    if (centre) centre->bring(bow);
    shop->bow_Onclick(bow);
}

}  // namespace content
