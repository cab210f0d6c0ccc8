#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

namespace bh {

class RewardedVideoAd;
class World;
namespace detail {
struct AdNetworkCore;
}

/// The ad network the game talks to: a stand-in that serves ads after a delay, with a chosen fill
/// rate, from its own worker thread, and shows them as a platform overlay (`display`).
///
/// Threads: loaded and failed-to-load events always arrive on the worker thread; the events of a
/// shown ad arrive there too unless `AdSettings::show_events_on_worker` is off. A real network
/// raises every event on a thread of its own, so game handlers must hand their work to the main
/// thread (`World::main_thread`) and never touch game state themselves.
///
/// Each world has its own current network, its service, which the ad objects use unless given one;
/// a world without one gets a default network (fill settings) on first use. The app makes one at
/// start-up, so it outlives the scene objects that use it; two worlds never share a network.
class AdNetwork {
  public:
    explicit AdNetwork(AdSettings settings = AdSettings::fill());
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;
    /// Shuts down: loads still in flight are dropped without events, the worker is joined.
    ~AdNetwork();

    /// The current network of `world` (see above).
    static AdNetwork& current(World& world);
    /// Starts the current network of `world` with the app's id.
    static void initialize(World& world, const std::string& app_id) { current(world).start(app_id); }

    /// Starts the network. Loads made before a start, or after a start with an empty app id,
    /// fail with a message that says so.
    void start(const std::string& app_id);
    bool started() const;
    std::string app_id() const;
    const AdSettings& settings() const;

    /// The one shared rewarded video object of this network.
    RewardedVideoAd& rewarded_video() { return *rewarded_; }
    /// Ads on screen, for the renderer and the input. Main thread only.
    AdDisplay& display();

    /// Waits until no load or event is pending on the worker; false if not within `timeout`.
    /// Meant for tests with a load delay of 0.
    bool wait_idle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::thread::id worker_thread_id() const;
    /// Load calls made for a kind of ad so far, including ones that changed nothing because a load
    /// was already running or an ad was ready.
    int load_calls(AdKind kind) const;
    /// Drops pending work and joins the worker; later loads and shows do nothing. Idempotent.
    void shutdown();

    /// Used by the ad objects.
    const std::shared_ptr<detail::AdNetworkCore>& core() const { return core_; }

  private:
    std::shared_ptr<detail::AdNetworkCore> core_;
    std::unique_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace bh
