#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace bh {

class World;

/// The network's one shared rewarded video: load an ad for a unit, show it, and get the rewarded
/// event when the viewer has watched it to the end of its countdown. Closing early raises closed
/// without rewarded. Calls are made on the main thread; events arrive on the network's worker (see
/// `AdNetwork`).
class RewardedVideoAd {
  public:
    /// The shared object of the current network of `world`.
    static RewardedVideoAd& instance(World& world);
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;
    ~RewardedVideoAd();

    /// Loads an ad for `unit_id`. While a load runs or an ad is ready this changes nothing.
    void load(const AdRequest& request, const std::string& unit_id);
    /// True from the loaded event until it is shown.
    bool is_loaded() const;
    /// Opens the overlay if loaded and no other ad is on screen; otherwise does nothing.
    void show();
    /// The unit of the latest load.
    std::string unit_id() const;
    AdRequest last_request() const;

    AdEvent<RewardedVideoAd, AdEventArgs> on_loaded;
    AdEvent<RewardedVideoAd, AdFailedToLoadEventArgs> on_failed_to_load;
    AdEvent<RewardedVideoAd, AdEventArgs> on_opening;
    AdEvent<RewardedVideoAd, AdEventArgs> on_started;
    AdEvent<RewardedVideoAd, AdReward> on_rewarded;
    AdEvent<RewardedVideoAd, AdEventArgs> on_closed;
    AdEvent<RewardedVideoAd, AdEventArgs> on_leaving_application;

  private:
    friend class AdNetwork;
    explicit RewardedVideoAd(std::shared_ptr<detail::AdNetworkCore> network);

    std::shared_ptr<detail::AdNetworkCore> network_;
    std::shared_ptr<detail::AdUnitCore> core_;
};

}  // namespace bh
