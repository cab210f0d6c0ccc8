#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace bh {

class World;

/// A full-screen ad for one show: load it, show it once loaded, destroy it when closed and make a
/// new one for the next show. Calls are made on the main thread; events arrive on the network's
/// worker (see `AdNetwork`).
class InterstitialAd {
  public:
    /// An interstitial of the current network.
    InterstitialAd(World& world, std::string unit_id);
    InterstitialAd(AdNetwork& network, std::string unit_id);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    /// Waits for an event of this ad in progress on the worker; no event comes after.
    ~InterstitialAd();

    void load(const AdRequest& request);
    /// True from the loaded event until it is shown.
    bool is_loaded() const;
    /// Opens the overlay if loaded and no other ad is on screen; otherwise does nothing.
    void show();
    /// Frees the ad; a load in flight raises nothing, a shown ad leaves the screen without a
    /// closed event, and later calls do nothing.
    void destroy();
    bool is_destroyed() const;
    const std::string& unit_id() const { return unit_id_; }
    AdRequest last_request() const;

    AdEvent<InterstitialAd, AdEventArgs> on_loaded;
    AdEvent<InterstitialAd, AdFailedToLoadEventArgs> on_failed_to_load;
    AdEvent<InterstitialAd, AdEventArgs> on_opening;
    AdEvent<InterstitialAd, AdEventArgs> on_closed;
    AdEvent<InterstitialAd, AdEventArgs> on_leaving_application;

  private:
    std::string unit_id_;
    std::shared_ptr<detail::AdNetworkCore> network_;
    std::shared_ptr<detail::AdUnitCore> core_;
};

}  // namespace bh
