/*
 * Runs the network's shared rewarded video in a cycle: start wires the events and makes the first
 * request, a button click shows the ad or requests again, and the closed event requests the next
 * one. Each event passes through the main thread's queue before its handler runs.
 */
#include "game/monetisation/Test.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/World.h"

Test::~Test() {
    unsubscribe_all();
}

template <class Args>
void Test::subscribe(bh::AdEvent<bh::RewardedVideoAd, Args>& event,
                     void (Test::*handler)(bh::RewardedVideoAd&, const Args&)) {
    // This outer callback reads main_thread_ and self_ through this, so it must be unsubscribed
    // before the object goes. The posted work holds its own copy of self_ and does nothing if the
    // object is gone by then; args is copied because the work runs after the event call may have
    // returned.
    auto token = event.subscribe([this, handler](bh::RewardedVideoAd& sender, const Args& args) {
        // Any thread: only hand the call to the main thread.
        main_thread_->post([self = self_, handler, &sender, args] {
            if (Test* t = self.get()) (t->*handler)(sender, args);
        });
    });
    unsubscribers_.push_back([&event, token] { event.unsubscribe(token); });
}

void Test::start() {
    // Both fields must be set before the first subscribe, since an event may read them from
    // another thread at once.
    self_ = this;
    main_thread_ = &world().main_thread();
    bh::AdNetwork* net = &bh::AdNetwork::current(world());
    net->start(appId);
    ad = &net->rewarded_video();
    subscribe(ad->on_loaded, &Test::HandleRewardBasedVideoLoaded);
    subscribe(ad->on_failed_to_load, &Test::HandleRewardBasedVideoFailedToLoad);
    subscribe(ad->on_opening, &Test::HandleRewardBasedVideoOpened);
    subscribe(ad->on_started, &Test::HandleRewardBasedVideoStarted);
    subscribe(ad->on_rewarded, &Test::HandleRewardBasedVideoRewarded);
    subscribe(ad->on_closed, &Test::HandleRewardBasedVideoClosed);
    subscribe(ad->on_leaving_application, &Test::HandleRewardBasedVideoLeftApplication);
    RequestRewardBasedVideo();
}

void Test::on_destroy() {
    unsubscribe_all();
}

void Test::unsubscribe_all() {
    for (auto& u : unsubscribers_) u();
    // Emptying the list makes a second call harmless: on_destroy and the destructor both come
    // here.
    unsubscribers_.clear();
}

void Test::RequestRewardBasedVideo() {
    // A button click before start also ends here, as ad is still null.
    if (!ad) return;
    bh::AdRequest request = bh::AdRequestBuilder().build();
    if (isTest) {
        // The sample id overwrites unitId itself, so later loads keep using it.
        if (deviceId.empty())
            unitId = kSampleRewardedUnitId;
        else
            request = bh::AdRequestBuilder().add_test_device("SIMULATOR").add_test_device(deviceId).build();
    }
    last_request_ = request;
    ad->load(request, unitId);
}

void Test::OnBtnViewAdClicked() {
    if (ad && ad->is_loaded())
        ad->show();
    else
        RequestRewardBasedVideo();
}

void Test::HandleRewardBasedVideoLoaded(bh::RewardedVideoAd&, const bh::AdEventArgs&) {}
void Test::HandleRewardBasedVideoFailedToLoad(bh::RewardedVideoAd&, const bh::AdFailedToLoadEventArgs&) {}
void Test::HandleRewardBasedVideoOpened(bh::RewardedVideoAd&, const bh::AdEventArgs&) {}
void Test::HandleRewardBasedVideoStarted(bh::RewardedVideoAd&, const bh::AdEventArgs&) {}
void Test::HandleRewardBasedVideoRewarded(bh::RewardedVideoAd&, const bh::AdReward&) {}
void Test::HandleRewardBasedVideoClosed(bh::RewardedVideoAd&, const bh::AdEventArgs&) {
    RequestRewardBasedVideo();
}
void Test::HandleRewardBasedVideoLeftApplication(bh::RewardedVideoAd&, const bh::AdEventArgs&) {}
