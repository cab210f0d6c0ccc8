#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace bh {

class World;

/// A banner strip. Once loaded it is visible (the network's default) until `hide`; `show` makes it
/// visible again. Calls are made on the main thread; events arrive on the network's worker.
class BannerAd {
  public:
    /// A banner of the current network.
    BannerAd(World& world, std::string unit_id, AdSize size, AdPosition position);
    BannerAd(AdNetwork& network, std::string unit_id, AdSize size, AdPosition position);
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;
    /// Waits for an event of this banner in progress on the worker; no event comes after.
    ~BannerAd();

    void load(const AdRequest& request);
    void show();
    void hide();
    /// Removes the banner from the screen for good; later calls do nothing.
    void destroy();
    bool is_loaded() const;
    /// Loaded, not hidden and not destroyed.
    bool is_visible() const;
    const std::string& unit_id() const { return unit_id_; }
    /// Where it is drawn, in reference pixels.
    AdRect rect() const;
    AdRequest last_request() const;

    AdEvent<BannerAd, AdEventArgs> on_loaded;
    AdEvent<BannerAd, AdFailedToLoadEventArgs> on_failed_to_load;

  private:
    std::string unit_id_;
    std::shared_ptr<detail::AdNetworkCore> network_;
    std::shared_ptr<detail::AdUnitCore> core_;
};

/// Where a banner of this size and position sits on the reference screen.
AdRect banner_rect(AdSize size, AdPosition position);

}  // namespace bh
