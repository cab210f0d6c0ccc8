/*
 * Gives game code a banner whose state lives in a shared core. The constructor registers that core
 * with the display, `load` fills it through the network, and the display draws it while it is
 * loaded, not hidden and not destroyed. Showing and hiding therefore only flip a flag.
 */
#include "platform/ads/BannerAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdUnitCore.h"

namespace bh {

AdRect banner_rect(AdSize size, AdPosition position) {
    float w = size.smart ? kAdScreenWidth : size.width;
    float x = (kAdScreenWidth - w) / 2;
    // A 320 by 50 banner at the bottom gets x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
    float y = position == AdPosition::Bottom ? kAdScreenHeight - size.height : 0;
    return {x, y, w, size.height};
}

BannerAd::BannerAd(World& world, std::string unit_id, AdSize size, AdPosition position)
    : BannerAd(AdNetwork::current(world), std::move(unit_id), size, position) {}

BannerAd::BannerAd(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position)
    : unit_id_(std::move(unit_id)), network_(network.core()), core_(std::make_shared<detail::AdUnitCore>()) {
    core_->kind = AdKind::Banner;
    core_->unit_id = unit_id_;
    core_->size = size;
    core_->position = position;
    network_->display.add_banner(core_);
}

BannerAd::~BannerAd() {
    // Waits for an event being raised on another thread, then blocks later ones.
    core_->owner_gone();
}

void BannerAd::load(const AdRequest& request) {
    network_->load(core_, request, detail::raise_load_result(*this, unit_id_));
}

void BannerAd::show() {
    std::lock_guard lock(core_->state_mutex);
    core_->hidden = false;
}

void BannerAd::hide() {
    std::lock_guard lock(core_->state_mutex);
    core_->hidden = true;
}

void BannerAd::destroy() {
    std::lock_guard lock(core_->state_mutex);
    // Nothing clears this flag, so later loads return early and `show` cannot bring the banner
    // back.
    core_->destroyed = true;
    core_->loaded = false;
}

bool BannerAd::is_loaded() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->loaded;
}

bool BannerAd::is_visible() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->loaded && !core_->hidden && !core_->destroyed;
}

AdRect BannerAd::rect() const {
    // Needs no lock, as size and position are set only in the constructor.
    return banner_rect(core_->size, core_->position);
}

AdRequest BannerAd::last_request() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->last_request;
}

}  // namespace bh
