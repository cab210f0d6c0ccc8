// The ad requests that game/common declares, defined here beside the ad controller.
#include "game/common/Ads.h"

#include "game/monetisation/AdManager.h"

namespace game_common {

void rewardAdShow() {
    if (AdManager::instance) AdManager::instance->rewardAdShow();
}

void showInterstitialAd() {
    if (AdManager::instance) AdManager::instance->showInterstitialAd();
}

bool isRewardAd_Possible() {
    return AdManager::instance && AdManager::instance->isRewardAd_Possible();
}

}  // namespace game_common
