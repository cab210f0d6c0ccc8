#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/common/Ads.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Component.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"

/// The game's advertising controller: starts the ad network, keeps a bottom banner, an
/// interstitial and the rewarded video loaded, and turns a completed rewarded video into 30 coins
/// (adrewardcoin) with a cooldown of 180 s (rewardAdIntervaltime).
///
/// One live controller: a duplicate destroys its whole object at creation. It lives with its scene
/// (it does not survive scene loads). Network events arrive on the network's worker thread; every
/// subscription only posts the work to the world's main thread and returns, so the game's handlers
/// (OnAdRewarded, HandleRewardBasedVideoClosed, HandleOnInterstitialAdClosed) run on the main
/// thread. When the controller is destroyed it unsubscribes from the process-wide rewarded video
/// and frees its banner and interstitials, so no handler of a destroyed controller is ever called.
///
/// The network used is the world's `bh::AdNetwork` service if there is one, else the current
/// network; it must outlive the controller (the app keeps it as a world service).
class AdManager : public bh::Component, public game_common::AdRequests {
  public:
    /// Built-in ids: test-style ids of the stand-in network, not of any real network.
    static constexpr const char* kDefaultAppID = "bowhold-test-app~0000000000";
    static constexpr const char* kDefaultBannerID = "bowhold-test/banner-0001";
    static constexpr const char* kDefaultFullscreenadID = "bowhold-test/interstitial-0001";
    static constexpr const char* kDefaultRewardID = "bowhold-test/rewarded-0001";

    AdManager();
    ~AdManager() override;

    /// The banner created by requestBanner (null before start).
    std::unique_ptr<bh::BannerAd> bannerview;
    /// The current interstitial; replaced by every requestInterstitialAd (the previous objects are
    /// kept alive, not destroyed, until the controller goes). Null before start.
    std::unique_ptr<bh::InterstitialAd> interstitialAd;
    /// The network's single shared rewarded video, taken at start (null before).
    bh::RewardedVideoAd* rewardAd = nullptr;

    /// The live controller; tests false once its object has been destroyed.
    static inline bh::Ref<AdManager> instance;

    // --- settings of the component (authored; private) ---------------------------
    const std::string& get_appID() const { return appID; }
    void set_appID(std::string v) { appID = std::move(v); }
    const std::string& get_bannerID() const { return bannerID; }
    void set_bannerID(std::string v) { bannerID = std::move(v); }
    const std::string& get_fullscreenadID() const { return fullscreenadID; }
    void set_fullscreenadID(std::string v) { fullscreenadID = std::move(v); }
    const std::string& get_rewardID() const { return rewardID; }
    void set_rewardID(std::string v) { rewardID = std::move(v); }

    // --- engine callbacks ----------------------------------------------------------------------
    /// Singleton rule: a duplicate destroys its scene object and stops; else stores itself.
    void awake() override;
    /// Start-up: start the network with appID, requestBanner, requestInterstitialAd, take the
    /// shared rewarded video, subscribe OnAdRewarded and HandleRewardBasedVideoClosed, rewardAdLoad.
    void start() override;
    void on_destroy() override;

    // --- operations ----------------------------------------------------------------------------
    /// Read-only property: loads first when the rewarded video is not loaded; then true exactly when
    /// it reports loaded and left_rewardad_time is 0 or less.
    bool isRewardAd_Possible() override;
    /// An empty request for rewardID on the rewarded video.
    void rewardAdLoad();
    /// Shows the rewarded video if loaded; otherwise rewardAdLoad and nothing shown.
    void rewardAdShow() override;
    /// Creates the smart-size bottom banner for bannerID and loads it with an empty request.
    void requestBanner();
    void ShowBannerAd();
    void hideBanner();
    /// Creates a new interstitial for fullscreenadID (keeping the previous one alive), loads it with
    /// an empty request and subscribes HandleOnInterstitialAdClosed to its closed event.
    void requestInterstitialAd();
    /// Shows the interstitial if loaded; otherwise requestInterstitialAd and nothing shown.
    void showInterstitialAd() override;

    // --- handlers (main thread) ----------------------------------------------------------------
    /// coin + 30 through the setter, then Set_left_rewardad_time(180). The reward item is ignored.
    void OnAdRewarded(bh::RewardedVideoAd& sender, const bh::AdReward& args);
    /// Alarm text "<args as text>광고를 보셨군요", then rewardAdLoad.
    void HandleRewardBasedVideoClosed(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);
    /// Logs "HandleOnInterstitialAdClosed event received.", destroys the interstitial in
    /// interstitialAd and requests a new one.
    void HandleOnInterstitialAdClosed(bh::InterstitialAd& sender, const bh::AdEventArgs& args);

    /// The network this controller talks to (chosen at creation).
    bh::AdNetwork& network() const { return *network_; }
    /// True for a duplicate that destroyed itself at creation.
    bool is_duplicate() const { return duplicate_; }
    /// Interstitials replaced by requestInterstitialAd, oldest first (kept alive).
    const std::vector<std::unique_ptr<bh::InterstitialAd>>& previous_interstitials() const {
        return previous_interstitials_;
    }

  private:
    std::string appID;
    std::string bannerID;
    std::string fullscreenadID;
    std::string rewardID;

    /// Posts `work` to the main thread; it runs only if this controller is still alive then.
    template <class F>
    void post_to_main(F work);
    /// Subscriptions that only trace `ad` {kind, what} on the main thread.
    template <class Ad>
    void watch_loads(Ad& ad, bh::AdKind kind);
    /// Unsubscribes from the shared rewarded video and frees our ad objects. Idempotent.
    void release_ads();

    bh::AdNetwork* network_ = nullptr;
    bh::MainThreadQueue* main_thread_ = nullptr;
    bh::Ref<AdManager> self_;  // set once at creation; copied by handlers, tested on the main thread
    bool duplicate_ = false;
    bool started_ = false;
    std::vector<std::unique_ptr<bh::InterstitialAd>> previous_interstitials_;
    /// Removes one subscription on the shared rewarded video; all run at destruction.
    std::vector<std::function<void()>> unsubscribers_;
};
