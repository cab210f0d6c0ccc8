#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/purchasing/Product.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreExtensions.h"
#include "platform/purchasing/StoreListener.h"
#include "platform/purchasing/StoreOverlay.h"
#include "platform/purchasing/StoreSettings.h"
#include "platform/purchasing/StoreTypes.h"

namespace bh {

class World;
namespace detail {
struct StoreCore;
}

/// The in-app store the game talks to: a stand-in that lists the registered products, answers
/// after a delay from its own worker thread, and asks the player through a platform overlay
/// (`overlay`) before each purchase.
///
/// Threads: every listener call and every restore callback arrives on the worker thread, as a
/// real store answers on a thread of its own, so game listeners hand their work to the main
/// thread (`World::main_thread`) and never touch game state themselves. Starting, purchasing and
/// the overlay are main-thread calls.
///
/// A purchase answered pending, or one that could not be reported because its listener was gone,
/// stays with the store and is offered again after the next successful initialisation, for as long
/// as this service lives.
///
/// Each world has its own current service, its world service; a world without one gets a default
/// service (ok settings) on first use. The app makes one at start-up; two worlds never share one.
class PurchasingService {
  public:
    explicit PurchasingService(StoreSettings settings = StoreSettings::ok());
    PurchasingService(const PurchasingService&) = delete;
    PurchasingService& operator=(const PurchasingService&) = delete;
    /// Shuts down (see `shutdown`).
    ~PurchasingService();

    /// The current service of `world` (see above).
    static PurchasingService& current(World& world);
    /// Starts the current service of `world` with `listener` and the products of `builder`.
    static void initialize(World& world, StoreListener& listener, const ConfigurationBuilder& builder) {
        current(world).start(listener, builder);
    }
    /// The platform of the current service of `world`.
    static RuntimePlatform running_platform(World& world) { return current(world).platform(); }

    /// Lists the builder's products and answers `listener` after the initialise delay: initialized
    /// with a new controller (and then any pending purchases), or initialization-failed (also when
    /// the builder has no products). Each call is a fresh initialisation.
    void start(StoreListener& listener, const ConfigurationBuilder& builder);
    /// The settings' pretended platform, or the desktop the game runs on.
    RuntimePlatform platform() const;
    /// "AppleAppStore" on the Apple platforms, "GooglePlay" elsewhere: whose store-specific ids
    /// the product definitions carry.
    const std::string& store_name() const;
    const StoreSettings& settings() const;
    /// The confirmation overlay, for the renderer and the input. Main thread only.
    StoreOverlay& overlay();

    /// Ids of paid purchases the game has not completed yet, oldest first.
    std::vector<std::string> pending_purchases() const;
    int initialize_calls() const;
    /// Waits until no answer is waiting or running on the worker; false if not within `timeout`.
    /// Meant for tests with delays of 0.
    bool wait_idle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::thread::id worker_thread_id() const;
    /// Drops answers still waiting, joins the worker and takes the overlay down; later calls do
    /// nothing and controllers start no purchases. Idempotent. Main thread.
    void shutdown();

  private:
    std::shared_ptr<detail::StoreCore> core_;
};

}  // namespace bh
