/*
 * Presents a gift bow and holds the acceptance until OK is pressed. register_ looks the bow up in
 * the bow table, fills the window, stores the callback and shows the window; okonclick runs that
 * callback and hides it.
 */
#include "game/battle/giftWindowScript.h"

#include "game/battle/BattleCommon.h"
#include "game/common/ContentFault.h"
#include "game/common/NumberText.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "platform/text/Translate.h"

void giftWindowScript::register_(int32_t bowNum, std::function<void()> accept) {
    auto* tables = ERDTable_Manager::instance.get();
    // The lookup comes before any change, so an unknown bow or absent tables leave the picture,
    // texts, stored action and visibility as they were.
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bowNum) : nullptr;
    if (!row)
        return game_common::content_fault(world(),
                                          "giftWindowScript: no bow row for bow " + std::to_string(bowNum));
    battle_detail::show_bow_sprite(giftimage.get(), bowNum);
    if (bowname_text) bowname_text->text = bh::tr(row->Name);
    if (bowtension_text) bowtension_text->text = game_common::float_text(row->장력);
    if (bowspd_text) bowspd_text->text = std::to_string(row->spdLv);
    action = std::move(accept);
    game_object().set_active(true);
}

void giftWindowScript::okonclick() {
    if (action) {
        auto run = action;  // the action may register a new one while it runs
        run();
    }
    game_object().set_active(false);
}
