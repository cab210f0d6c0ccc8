/*
 * Holds the full-screen ad and the banner list as plain state. `open` fills the single overlay
 * slot, `tick` runs its countdown, and `click` closes it or reports a click; both first empty the
 * slot if the ad's object is gone. Banners are kept as weak references behind their own mutex,
 * while the overlay slot has no lock.
 */
#include "platform/ads/AdDisplay.h"

#include "platform/ads/AdUnitCore.h"
#include "platform/ads/BannerAd.h"

namespace bh {

AdOverlayView AdDisplay::overlay() const {
    AdOverlayView v;
    v.close_button = kCloseButton;
    if (!shown_) return v;
    auto unit = shown_->ad.unit.lock();
    if (!unit || unit->gone()) return v;
    v.shown = true;
    v.kind = shown_->ad.kind;
    v.unit_id = shown_->ad.unit_id;
    v.seconds_left = shown_->seconds_left;
    v.close_visible = shown_->close_visible;
    return v;
}

std::vector<AdBannerStrip> AdDisplay::banners() const {
    std::vector<AdBannerStrip> out;
    std::lock_guard lock(banners_mutex_);
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b) continue;
        // Lock order is the banner list first, then the banner's own state.
        std::lock_guard state(b->state_mutex);
        if (b->loaded && !b->hidden && !b->destroyed)
            out.push_back({b->unit_id, banner_rect(b->size, b->position)});
    }
    return out;
}

bool AdDisplay::open(Showing showing) {
    if (shown_) return false;
    Shown s;
    // A zero or negative countdown still leaves the close button hidden until the first tick.
    s.seconds_left = showing.countdown > 0 ? showing.countdown : 0;
    s.ad = std::move(showing);
    shown_ = std::move(s);
    return true;
}

void AdDisplay::add_banner(std::weak_ptr<detail::AdUnitCore> banner) {
    std::lock_guard lock(banners_mutex_);
    // Dead entries are removed only here; until then `banners` skips them.
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    banners_.push_back(std::move(banner));
}

bool AdDisplay::drop_if_gone() {
    if (!shown_) return true;
    auto unit = shown_->ad.unit.lock();
    if (unit && !unit->gone()) return false;
    shown_.reset();  // its ad was destroyed while on screen: it just leaves, with no events
    return true;
}

void AdDisplay::tick(float seconds) {
    if (drop_if_gone()) return;
    Shown& s = *shown_;
    ++s.ticks;
    if (!s.close_visible) {
        s.seconds_left -= seconds;
        if (s.seconds_left <= 0) {
            s.seconds_left = 0;
            s.close_visible = true;
            if (s.ad.on_reward) s.ad.on_reward();
        }
    }
    // Ticks count from opening, apart from the countdown: with 5 seconds, a limit of 300 and 0.02
    // second frames, the reward comes near tick 250 and the close at 300.
    if (shown_ && s.ad.auto_close_ticks > 0 && s.ticks >= s.ad.auto_close_ticks) close();
}

bool AdDisplay::click(float x, float y) {
    if (drop_if_gone()) return false;
    if (shown_->close_visible && kCloseButton.contains(x, y)) {
        close();
    } else if (shown_->ad.on_click) {
        shown_->ad.on_click();
    }
    return true;
}

void AdDisplay::close() {
    // Cleared first, so a closed handler that runs here may show the next ad at once.
    auto on_close = std::move(shown_->ad.on_close);
    shown_.reset();
    if (on_close) on_close();
}

}  // namespace bh
