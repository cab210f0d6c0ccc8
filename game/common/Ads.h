#pragma once

/// What the screens ask of the ad controller (defined beside it in game/monetisation). Each does
/// nothing, or answers false, while no ad controller lives.
namespace game_common {

/// Shows the rewarded video.
void rewardAdShow();
/// Shows the interstitial.
void showInterstitialAd();
/// True when a rewarded video can be shown now.
bool isRewardAd_Possible();

}  // namespace game_common
