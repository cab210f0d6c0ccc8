#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Component.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"

/// The stand-alone rewarded-video test harness. Shares no state with AdManager; no
/// other part of the game calls it. Its handlers, like AdManager's, run on the main thread (the
/// subscriptions only post), and it unsubscribes when destroyed.
class Test : public bh::Component {
  public:
    /// The stand-in network's published sample rewarded-video unit, used when isTest is set and
    /// deviceId is empty.
    static constexpr const char* kSampleRewardedUnitId = "bowhold-sample/rewarded-video-0000";

    ~Test() override;

    /// The network's shared rewarded video, taken at start.
    bh::RewardedVideoAd* ad = nullptr;
    // Authored; the constructor sets none of them.
    std::string appId;
    std::string unitId;
    bool isTest = false;
    std::string deviceId;

    /// Starts the network with appId, takes the shared rewarded video, subscribes to its loaded,
    /// failed-to-load, opening, started, rewarded, closed and leaving-application events (in that
    /// order), then loads.
    void start() override;
    void on_destroy() override;

    /// Step 2 of the harness: builds the request (test devices "SIMULATOR" and deviceId when isTest
    /// and deviceId is set; the sample unit when isTest and deviceId is empty) and loads unitId.
    void RequestRewardBasedVideo();
    /// Bound to a button: shows the ad if loaded, otherwise loads again.
    void OnBtnViewAdClicked();

    // Handlers, on the main thread. Only the closed one does anything: it loads again.
    void HandleRewardBasedVideoLoaded(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(bh::RewardedVideoAd& sender,
                                            const bh::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(bh::RewardedVideoAd& sender, const bh::AdReward& args);
    void HandleRewardBasedVideoClosed(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(bh::RewardedVideoAd& sender, const bh::AdEventArgs& args);

    /// The request of the last load (for tests).
    const bh::AdRequest& last_request() const { return last_request_; }

  private:
    template <class Args>
    void subscribe(bh::AdEvent<bh::RewardedVideoAd, Args>& event,
                   void (Test::*handler)(bh::RewardedVideoAd&, const Args&));
    void unsubscribe_all();

    bh::Ref<Test> self_;
    bh::MainThreadQueue* main_thread_ = nullptr;
    bh::AdRequest last_request_;
    std::vector<std::function<void()>> unsubscribers_;
};
