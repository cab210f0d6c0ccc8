/*
 * Keeps at most one Buy/Cancel question and one notice as plain state and copies them into a view
 * on request. A question enters through open and leaves through answer, reached by a click or by
 * tick's count, or through drop. Notices cross threads: notify parks the text under a mutex, and
 * tick moves it into the main thread's copy.
 */
#include "platform/purchasing/StoreOverlay.h"

#include <algorithm>

namespace bh {

StoreOverlayView StoreOverlay::view() const {
    StoreOverlayView v;
    v.panel = kPanel;
    v.buy_button = kBuyButton;
    v.cancel_button = kCancelButton;
    if (notice_) {
        v.notice = notice_->text;
        // At an age of 2.25 s, 0.25 s is left of 2.5, so alpha is 0.25 / 0.5 = 0.5.
        const float left = kNoticeSeconds - notice_age_;
        v.notice_alpha = notice_->until_next ? 1 : std::clamp(left / kNoticeFadeSeconds, 0.0f, 1.0f);
    }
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

void StoreOverlay::notify(std::string text, bool until_next) {
    std::lock_guard lock(incoming_mutex_);
    incoming_ = Notice{std::move(text), until_next};
}

void StoreOverlay::tick(float seconds) {
    {
        std::lock_guard lock(incoming_mutex_);
        if (incoming_) {
            notice_ = std::move(incoming_);
            // A moved-from optional still holds a value, so without this the next tick would take
            // up an emptied notice.
            incoming_.reset();
            notice_age_ = 0;
        } else if (notice_) {
            notice_age_ += seconds;
        }
    }
    if (notice_ && !notice_->until_next && notice_age_ >= kNoticeSeconds) notice_.reset();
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
