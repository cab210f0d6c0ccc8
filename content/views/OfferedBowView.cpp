/*
 * Fills the purchase window with the bow on offer: on_enable shows it at once, and update shows it
 * again when the window's bow number changes. show looks up the rows of the offered bow and the
 * one in use, and hands each pair of values to compare.
 */
#include "content/views/OfferedBowView.h"

#include <string>

#include "content/Art.h"
#include "content/Palette.h"
#include "content/views/CarouselCentre.h"
#include "game/common/NumberText.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "game/screens/Shop_Buywindow.h"
#include "platform/text/Translate.h"

namespace content {

namespace {

/// The offer in green when it is higher, red when lower, plain when the same.
void compare(ComparedValue& shown, float in_use, float offered, const std::string& in_use_text,
             const std::string& offered_text) {
    if (shown.in_use) shown.in_use->text = in_use_text;
    if (!shown.offered) return;
    shown.offered->text = offered_text;
    // The numbers decide the tint, not the texts: 12 offered against 10 in use is green, 8 is red
    // and 10 takes the outline colour.
    shown.offered->color = offered > in_use   ? bh::Color::rgb8(0x2e, 0x8b, 0x3a)
                           : offered < in_use ? bh::Color::rgb8(0xc8, 0x32, 0x28)
                                              : colour::outline;
}

}  // namespace

void OfferedBowView::on_enable() {
    if (!window) return;
    show(window->bowNum);  // on enabling, so the window's first frame already names the bow
    if (centre) centre->jump(window->bowNum);
}

void OfferedBowView::update() {
    if (window && window->bowNum != shown_) show(window->bowNum);
}

void OfferedBowView::show(int bow) {
    const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bow) : nullptr;
    // shown_ is set only past this check, so a bow without a row is tried again at the next
    // update.
    if (!row) return;
    shown_ = bow;
    if (name) name->text = bh::tr(row->Name);
    if (picture) picture->sprite = ui_sprite("bow_" + std::to_string(bow));
    const UserDataClass* rec = game_common::record();
    const Per_BowTable::Param* used = rec ? tables->getper_bowtable(rec->Get_selectedBowNum()) : nullptr;
    // The name and picture are set by now; without a row for the bow in use, only the comparisons
    // keep their old texts.
    if (!used) return;
    compare(tension, used->장력, row->장력, game_common::float_text(used->장력),
            game_common::float_text(row->장력));
    compare(speed, static_cast<float>(used->spdLv), static_cast<float>(row->spdLv),
            std::to_string(used->spdLv), std::to_string(row->spdLv));
}

}  // namespace content
