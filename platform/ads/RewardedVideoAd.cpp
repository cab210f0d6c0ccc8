/*
 * Drives the rewarded video that a network owns and shares, passing its state core to the network
 * for loading and showing. Unlike a fixed-unit ad, its unit can change between loads, so the name
 * lives in the core and is copied out under the mutex.
 */
#include "platform/ads/RewardedVideoAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdUnitCore.h"

namespace bh {

RewardedVideoAd& RewardedVideoAd::instance(World& world) {
    return AdNetwork::current(world).rewarded_video();
}

RewardedVideoAd::RewardedVideoAd(std::shared_ptr<detail::AdNetworkCore> network)
    : network_(std::move(network)), core_(std::make_shared<detail::AdUnitCore>()) {
    core_->kind = AdKind::RewardedVideo;
}

RewardedVideoAd::~RewardedVideoAd() {
    core_->owner_gone();
}

void RewardedVideoAd::load(const AdRequest& request, const std::string& unit_id) {
    {
        // The unit changes only between ads; a load in flight keeps the unit it asked for.
        std::lock_guard lock(core_->state_mutex);
        if (!core_->loading && !core_->loaded) core_->unit_id = unit_id;
    }
    network_->load(core_, request, detail::raise_load_result(*this, unit_id));
}

bool RewardedVideoAd::is_loaded() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->loaded;
}

void RewardedVideoAd::show() {
    auto& net = *network_;
    auto core = core_;
    // Copied once so that the events of one show agree on the unit, even if a load made meanwhile
    // changes it in the core.
    std::string unit = unit_id();
    auto event = [this, &net, core, unit](AdEvent<RewardedVideoAd, AdEventArgs>& e, const char* name) {
        net.dispatch(core, [this, &e, name, unit] { e.raise(*this, {name, unit}); });
    };
    // Fixed when the show is requested; later changes to the settings do not alter this reward.
    AdReward reward{net.settings.reward_type, net.settings.reward_amount};
    net.show(
        core_, net.settings.rewarded_countdown,
        [this, event] {
            // Opening is dispatched before started, so keep these two in order.
            event(on_opening, "AdOpening");
            event(on_started, "AdStarted");
        },
        [this, &net, core, reward] {
            // Dispatched directly because the `event` helper carries `AdEventArgs`, while this
            // event carries the reward.
            net.dispatch(core, [this, reward] { on_rewarded.raise(*this, reward); });
        },
        [this, event] { event(on_closed, "AdClosed"); },
        [this, event] { event(on_leaving_application, "AdLeftApplication"); });
}

std::string RewardedVideoAd::unit_id() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->unit_id;
}

AdRequest RewardedVideoAd::last_request() const {
    std::lock_guard lock(core_->state_mutex);
    return core_->last_request;
}

}  // namespace bh
