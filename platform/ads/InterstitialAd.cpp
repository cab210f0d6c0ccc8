/*
 * Sits between the game and two shared cores: one holds this ad's state, the other is the network
 * that loads and shows it. Loading and showing pass the state core to the network with callbacks
 * that raise this object's events. The flags and the last request are touched here under the
 * core's mutex.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdUnitCore.h"

namespace bh {

InterstitialAd::InterstitialAd(World& world, std::string unit_id)
    : InterstitialAd(AdNetwork::current(world), std::move(unit_id)) {}

InterstitialAd::InterstitialAd(AdNetwork& network, std::string unit_id)
    : unit_id_(std::move(unit_id)), network_(network.core()), core_(std::make_shared<detail::AdUnitCore>()) {
    core_->kind = AdKind::Interstitial;
    core_->unit_id = unit_id_;
}

// Members outlive the destructor's body, so the event objects still exist while this call runs.
InterstitialAd::~InterstitialAd() {
    core_->owner_gone();
}

void InterstitialAd::load(const AdRequest& request) {
    network_->load(core_, request, detail::raise_load_result(*this, unit_id_));
}

bool InterstitialAd::is_loaded() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->loaded;
}

void InterstitialAd::show() {
    auto& net = *network_;
    auto core = core_;
    // `name` is kept as a bare pointer until the event is raised, so pass string literals.
    auto event = [this, &net, core](AdEvent<InterstitialAd, AdEventArgs>& e, const char* name) {
        net.dispatch(core, [this, &e, name] { e.raise(*this, {name, unit_id_}); });
    };
    net.show(
        core_, net.settings.interstitial_countdown, [this, event] { event(on_opening, "AdOpening"); }, {},
        [this, event] { event(on_closed, "AdClosed"); },
        [this, event] { event(on_leaving_application, "AdLeftApplication"); });
}

void InterstitialAd::destroy() {
    std::lock_guard lock(core_->state_mutex);
    core_->destroyed = true;
    core_->loaded = false;
}

bool InterstitialAd::is_destroyed() const {
    return core_->gone();
}

AdRequest InterstitialAd::last_request() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->last_request;
}

}  // namespace bh
