/*
 * Each frame this finds the upgrade row for the player's castle or strength level, rewrites the
 * label only when its price differs from the last one drawn, and recolours label and pictures by
 * the coins held.
 */
#include "content/views/UpgradePriceLabel.h"

#include "content/Palette.h"
#include "game/common/NumberText.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "game/screens/UI_Manager.h"
#include "platform/text/Translate.h"

namespace content {

void UpgradePriceLabel::update() {
    UserDataClass* rec = game_common::record();
    if (!rec || !price) return;
    const Per_AbilityLv::Param* row =
        UI_Manager::upgrade_row(castle ? rec->Get_CastlelV() : rec->Get_STRlV());
    const std::optional<double> now = row ? std::optional<double>(row->upgradeCoin) : std::nullopt;
    // shown_ forces the first write: at the top level the empty price equals the initial
    // shown_price_, so "MAX" would otherwise never appear.
    if (!shown_ || now != shown_price_) {
        price->text = now ? game_common::price_text(*now) : bh::tr("MAX");
        shown_ = true;
        shown_price_ = now;
    }
    // Having no price counts as affordable, so "MAX" is drawn undimmed.
    const bool affordable = !now || *now <= rec->coin();
    price->color = affordable ? colour::cream : bh::Color::rgb8(0xff, 0xb4, 0xa8);
    for (const bh::Ref<bh::Image>& image : dimmed)
        if (image) image->color = affordable ? bh::Color(1, 1, 1, 1) : kDimmed;
}

}  // namespace content
