#include "game/monetisation/AdManager.h"

#include "game/common/Alarm.h"
#include "game/common/GameConstants.h"
#include "game/common/Instance.h"
#include "game/common/Provider.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"

using game_common::record;

AdManager::AdManager()
    : appID(kDefaultAppID),
      bannerID(kDefaultBannerID),
      fullscreenadID(kDefaultFullscreenadID),
      rewardID(kDefaultRewardID) {}

AdManager::~AdManager() {
    // on_destroy normally did this already; a component freed some other way must not be called
    // either, and the ad objects must go while the fields their handlers read still exist.
    release_ads();
}

template <class F>
void AdManager::post_to_main(F work) {
    // Runs on the network's worker (or the main thread inside a show, tick or click). Only posts:
    // the work touches game state, so it runs on the main thread, and only while we still live.
    main_thread_->post([self = self_, work = std::move(work)]() mutable {
        if (AdManager* m = self.get()) work(*m);
    });
}

template <class Ad>
void AdManager::watch_loads(Ad& ad, bh::AdKind kind) {
    const char* name = bh::ad_kind_name(kind);
    ad.on_loaded.subscribe([this, name](Ad&, const bh::AdEventArgs&) {
        post_to_main([name](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", name}, {"what", "loaded"}});
        });
    });
    ad.on_failed_to_load.subscribe([this, name](Ad&, const bh::AdFailedToLoadEventArgs&) {
        post_to_main([name](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", name}, {"what", "failed"}});
        });
    });
}

void AdManager::awake() {
    network_ = &bh::AdNetwork::current(world());
    main_thread_ = &world().main_thread();
    if (!game_common::claim_instance(*this, game_common::InstanceRule::keep_first)) {
        duplicate_ = true;
        return;
    }
    game_common::Provider<game_common::AdRequests>::provide(*this, *this);
    self_ = this;
}

void AdManager::start() {
    if (duplicate_ || started_) return;
    started_ = true;
    network().start(appID);
    requestBanner();
    requestInterstitialAd();

    rewardAd = &network().rewarded_video();
    bh::RewardedVideoAd& ad = *rewardAd;
    auto keep = [this](auto& event, uint64_t token) {
        unsubscribers_.push_back([&event, token] { event.unsubscribe(token); });
    };
    keep(ad.on_rewarded,
         ad.on_rewarded.subscribe([this](bh::RewardedVideoAd& sender, const bh::AdReward& reward) {
             post_to_main([&sender, reward](AdManager& m) {
                 bh::trace(m.world(), "ad", {{"kind", "rewarded"}, {"what", "rewarded"}});
                 m.OnAdRewarded(sender, reward);
             });
         }));
    keep(ad.on_closed,
         ad.on_closed.subscribe([this](bh::RewardedVideoAd& sender, const bh::AdEventArgs& args) {
             post_to_main([&sender, args](AdManager& m) {
                 bh::trace(m.world(), "ad", {{"kind", "rewarded"}, {"what", "closed"}});
                 m.HandleRewardBasedVideoClosed(sender, args);
             });
         }));
    // Only for the trace: the game's handlers are the two above.
    keep(ad.on_loaded, ad.on_loaded.subscribe([this](bh::RewardedVideoAd&, const bh::AdEventArgs&) {
        post_to_main([](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", "rewarded"}, {"what", "loaded"}});
        });
    }));
    keep(ad.on_failed_to_load,
         ad.on_failed_to_load.subscribe([this](bh::RewardedVideoAd&, const bh::AdFailedToLoadEventArgs&) {
             post_to_main([](AdManager& m) {
                 bh::trace(m.world(), "ad", {{"kind", "rewarded"}, {"what", "failed"}});
             });
         }));
    keep(ad.on_opening, ad.on_opening.subscribe([this](bh::RewardedVideoAd&, const bh::AdEventArgs&) {
        post_to_main([](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", "rewarded"}, {"what", "shown"}});
        });
    }));
    rewardAdLoad();
}

void AdManager::on_destroy() {
    release_ads();
}

void AdManager::release_ads() {
    // Each unsubscribe waits for a call in progress on the worker, so none runs after this. The
    // shared rewarded video lives on with the network; our handlers leave it here.
    for (auto& u : unsubscribers_) u();
    unsubscribers_.clear();
    // The ad objects are ours: freeing them waits for any of their events in progress and stops
    // the rest. The banner leaves the screen with its controller.
    interstitialAd.reset();
    previous_interstitials_.clear();
    bannerview.reset();
}

bool AdManager::isRewardAd_Possible() {
    if (!rewardAd) return false;
    if (!rewardAd->is_loaded()) rewardAdLoad();
    UserDataClass* rec = record();
    return rewardAd->is_loaded() && rec && rec->Get_left_rewardad_time() <= 0;
}

void AdManager::rewardAdLoad() {
    if (rewardAd) rewardAd->load(bh::AdRequestBuilder().build(), rewardID);
}

void AdManager::rewardAdShow() {
    if (!rewardAd) return;
    if (rewardAd->is_loaded())
        rewardAd->show();
    else
        rewardAdLoad();
}

void AdManager::requestBanner() {
    bannerview = std::make_unique<bh::BannerAd>(network(), bannerID, bh::AdSize::smart_banner(),
                                                bh::AdPosition::Bottom);
    watch_loads(*bannerview, bh::AdKind::Banner);
    bannerview->load(bh::AdRequestBuilder().build());
}

void AdManager::ShowBannerAd() {
    if (bannerview) bannerview->show();
}

void AdManager::hideBanner() {
    if (bannerview) bannerview->hide();
}

void AdManager::requestInterstitialAd() {
    if (interstitialAd) previous_interstitials_.push_back(std::move(interstitialAd));  // not destroyed here
    interstitialAd = std::make_unique<bh::InterstitialAd>(network(), fullscreenadID);
    bh::InterstitialAd& ad = *interstitialAd;
    watch_loads(ad, bh::AdKind::Interstitial);
    ad.on_opening.subscribe([this](bh::InterstitialAd&, const bh::AdEventArgs&) {
        post_to_main([](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", "interstitial"}, {"what", "shown"}});
        });
    });
    ad.load(bh::AdRequestBuilder().build());
    ad.on_closed.subscribe([this](bh::InterstitialAd& sender, const bh::AdEventArgs& args) {
        // The sender stays alive while we do: we keep every interstitial we made.
        post_to_main([&sender, args](AdManager& m) {
            bh::trace(m.world(), "ad", {{"kind", "interstitial"}, {"what", "closed"}});
            m.HandleOnInterstitialAdClosed(sender, args);
        });
    });
}

void AdManager::showInterstitialAd() {
    if (interstitialAd && interstitialAd->is_loaded())
        interstitialAd->show();
    else
        requestInterstitialAd();
}

void AdManager::OnAdRewarded(bh::RewardedVideoAd& /*sender*/, const bh::AdReward& /*args*/) {
    // The network's reward item is ignored: a completed video always gives adrewardcoin.
    UserDataClass* rec = record();
    if (!rec) return;
    rec->coin(rec->coin() + game_common::adrewardcoin);
    rec->Set_left_rewardad_time(game_common::rewardAdIntervaltime);
}

void AdManager::HandleRewardBasedVideoClosed(bh::RewardedVideoAd& /*sender*/, const bh::AdEventArgs& args) {
    game_common::create_alarmtext(args.to_string() + bh::tr("You watched an ad"));
    rewardAdLoad();
}

void AdManager::HandleOnInterstitialAdClosed(bh::InterstitialAd& /*sender*/,
                                             const bh::AdEventArgs& /*args*/) {
    bh::log_line("HandleOnInterstitialAdClosed event received.");
    if (interstitialAd) interstitialAd->destroy();
    requestInterstitialAd();
}
