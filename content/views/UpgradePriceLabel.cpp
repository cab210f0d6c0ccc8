#include "content/views/UpgradePriceLabel.h"

#include "content/Palette.h"
#include "game/common/NumberText.h"
#include "game/common/Records.h"
#include "game/data/UserDataClass.h"
#include "game/screens/UI_Manager.h"

namespace content {

void UpgradePriceLabel::update() {
    UserDataClass* rec = game_common::record();
    if (!rec || !price) return;
    const Per_AbilityLv::Param* row =
        UI_Manager::upgrade_row(castle ? rec->Get_CastlelV() : rec->Get_STRlV());
    price->text = row ? game_common::double_text(row->upgradeCoin) : "MAX";
    // Late prices run to ten characters ("1.444e+254"); they shrink to stay on one line.
    const size_t n = price->text.size();
    price->font_size = n <= 6 ? 22 : n <= 8 ? 17 : n <= 10 ? 14 : 12;
    price->color =
        !row || row->upgradeCoin <= rec->coin() ? colour::cream : bh::Color::rgb8(0xff, 0xb4, 0xa8);
}

}  // namespace content
