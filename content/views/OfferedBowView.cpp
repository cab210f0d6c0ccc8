#include "content/views/OfferedBowView.h"

#include <string>

#include "content/Art.h"
#include "game/data/ERDTable_Manager.h"
#include "game/screens/Shop_Buywindow.h"
#include "platform/text/Translate.h"

namespace content {

void OfferedBowView::on_enable() {
    if (!window) return;
    show(window->bowNum);  // on enabling, so the window's first frame already names the bow
    centre(window->bowNum);
}

void OfferedBowView::update() {
    if (window && window->bowNum != shown_) show(window->bowNum);
}

void OfferedBowView::show(int bow) {
    const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
    const Per_BowTable::Param* row = tables ? tables->getper_bowtable(bow) : nullptr;
    if (!row) return;
    shown_ = bow;
    if (name) name->text = bh::tr(row->Name);
    if (picture) picture->sprite = ui_sprite("bow_" + std::to_string(bow));
}

void OfferedBowView::centre(int bow) {
    if (!carousel || bow < 0 || static_cast<size_t>(bow) >= cards.size() || !cards[static_cast<size_t>(bow)])
        return;
    const auto* view = carousel->game_object().get_component<bh::RectTransform>();
    if (!view) return;
    const bh::Rect& card = cards[static_cast<size_t>(bow)]->rect();
    const float offset = card.x + card.w / 2 - (view->rect().x + view->rect().w / 2);
    carousel->set_scroll_offset(carousel->scroll_offset() + offset);
}

}  // namespace content
