#pragma once

/// What the screens ask of the ad controller, which game/monetisation provides as AdRequests. Each
/// does nothing, or answers false, while no ad controller lives.
namespace game_common {

/// The ad controller's answers to the screens, once it is the live one.
class AdRequests {
  public:
    virtual void rewardAdShow() = 0;
    virtual void showInterstitialAd() = 0;
    virtual bool isRewardAd_Possible() = 0;

  protected:
    ~AdRequests() = default;
};

/// Shows the rewarded video.
void rewardAdShow();
/// Shows the interstitial.
void showInterstitialAd();
/// True when a rewarded video can be shown now.
bool isRewardAd_Possible();

}  // namespace game_common
