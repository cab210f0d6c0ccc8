/*
 * Turns a bow number into the scroll offset that centres its card, then sets that offset at once
 * or closes in on it frame by frame. The opening bow waits in `opening_` until its card has a
 * width.
 */
#include "content/views/CarouselCentre.h"

#include <cmath>

#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "platform/core/World.h"

namespace content {

std::optional<float> CarouselCentre::offset_of(int bow) const {
    if (!carousel || bow < 0 || static_cast<size_t>(bow) >= cards.size() || !cards[static_cast<size_t>(bow)])
        return std::nullopt;
    const auto* view = carousel->game_object().get_component<bh::RectTransform>();
    const bh::Rect& card = cards[static_cast<size_t>(bow)]->rect();
    if (!view || card.w <= 0) return std::nullopt;  // not laid out yet
    // Present scroll plus the gap between the two middles: scroll 100, card at 500 and 200 wide,
    // view at 0 and 800 wide give 100 + 600 - 400 = 300.
    return carousel->scroll_offset() + card.x + card.w / 2 - (view->rect().x + view->rect().w / 2);
}

void CarouselCentre::jump(int bow) {
    gliding_to_.reset();
    if (std::optional<float> to = offset_of(bow)) carousel->set_scroll_offset(*to);
}

void CarouselCentre::bring(int bow) {
    gliding_to_ = bow;
}

void CarouselCentre::on_enable() {
    if (const UserDataClass* rec = game_common::record()) opening_ = rec->Get_selectedBowNum();
}

void CarouselCentre::update() {
    if (opening_ && offset_of(*opening_)) {
        jump(*opening_);
        opening_.reset();
    }
    if (!gliding_to_ || !carousel) return;
    std::optional<float> to = offset_of(*gliding_to_);
    if (!to || carousel->dragging()) {
        gliding_to_.reset();
        return;
    }
    const float left = *to - carousel->scroll_offset();
    // The power makes the glide independent of frame rate: at 0.99999, a 0.1 s frame covers about
    // 68% of the way left.
    const float step = 1.0f - std::pow(1.0f - glide_rate, world().time().delta_time());
    // Shares of the remainder never quite arrive, so the last pixel is jumped, which also ends the
    // glide.
    if (std::fabs(left) < 1.0f) {
        jump(*gliding_to_);
    } else {
        carousel->set_scroll_offset(carousel->scroll_offset() + left * step);
    }
}

}  // namespace content
