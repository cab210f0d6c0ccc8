#include "platform/purchasing/StoreOverlay.h"

namespace bh {

StoreOverlayView StoreOverlay::view() const {
    StoreOverlayView v;
    v.panel = kPanel;
    v.buy_button = kBuyButton;
    v.cancel_button = kCancelButton;
    if (!shown_) return v;
    v.shown = true;
    v.product_id = shown_->product_id;
    v.title = shown_->title;
    v.price = shown_->price;
    return v;
}

bool StoreOverlay::open(Request request) {
    if (shown_) return false;
    shown_ = std::move(request);
    ticks_ = 0;
    return true;
}

void StoreOverlay::tick(float) {
    if (!shown_) return;
    ++ticks_;
    if (shown_->auto_answer_ticks > 0 && ticks_ >= shown_->auto_answer_ticks)
        answer(shown_->auto_answer_buys);
}

bool StoreOverlay::click(float x, float y) {
    if (!shown_) return false;
    if (kBuyButton.contains(x, y))
        answer(true);
    else if (kCancelButton.contains(x, y))
        answer(false);
    return true;
}

void StoreOverlay::answer(bool bought) {
    // Cleared first, so the answer may open the next purchase at once.
    auto on_answer = std::move(shown_->on_answer);
    shown_.reset();
    if (on_answer) on_answer(bought);
}

}  // namespace bh
