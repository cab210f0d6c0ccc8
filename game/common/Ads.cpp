/*
 * Forwards each ad request to the live AdRequests provider, looked up anew on every call, so a
 * destroyed controller is skipped.
 */
#include "game/common/Ads.h"

#include "game/common/Provider.h"

namespace game_common {

void rewardAdShow() {
    if (AdRequests* ads = Provider<AdRequests>::get()) ads->rewardAdShow();
}

void showInterstitialAd() {
    if (AdRequests* ads = Provider<AdRequests>::get()) ads->showInterstitialAd();
}

bool isRewardAd_Possible() {
    AdRequests* ads = Provider<AdRequests>::get();
    return ads && ads->isRewardAd_Possible();
}

}  // namespace game_common
