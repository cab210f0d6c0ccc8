#pragma once
// Internals shared by the ad objects and the network; not for game code.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Worker.h"

namespace bh::detail {

/// The state of one ad object, shared with the worker jobs that complete its loads, so a job
/// never reaches into an ad object that is gone.
struct AdUnitCore {
    AdKind kind = AdKind::Interstitial;
    AdSize size;
    AdPosition position = AdPosition::Bottom;

    mutable std::mutex state_mutex;
    std::string unit_id;
    AdRequest last_request;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    bool hidden = false;
    bool destroyed = false;

    // Held while an event is raised; the ad object's destructor takes it too, so it waits for an
    // event in progress and later events see the owner gone.
    std::recursive_mutex raise_mutex;
    bool owner_alive = true;

    /// Runs `raise` (which raises events on the owner) only while the owner lives.
    void deliver(const std::function<void()>& raise) {
        std::lock_guard lock(raise_mutex);
        if (owner_alive) raise();
    }
    void owner_gone() {
        {
            std::lock_guard lock(raise_mutex);
            owner_alive = false;
        }
        std::lock_guard lock(state_mutex);
        destroyed = true;
    }
    bool gone() const {
        std::lock_guard lock(state_mutex);
        return destroyed;
    }
};

/// The network's shared state: settings, chance, the worker and the screen.
struct AdNetworkCore {
    explicit AdNetworkCore(AdSettings s) : settings(std::move(s)), random(settings.seed) {}

    AdSettings settings;
    AdDisplay display;
    Worker worker;

    std::mutex mutex;  // guards the fields below
    Random random;
    std::string app_id;
    bool started = false;
    bool stopped = false;
    int load_calls[3] = {0, 0, 0};

    /// Starts a load of `unit`; `done` raises the loaded or failed event on the owner and runs on
    /// the worker after the load delay. A load while one is running or an ad is ready does
    /// nothing more, as the network keeps one ad per object.
    void load(const std::shared_ptr<AdUnitCore>& unit, const AdRequest& request,
              std::function<void(bool filled, const std::string& message)> done);
    /// Opens the overlay for a loaded full-screen ad; false (and nothing raised) otherwise.
    bool show(const std::shared_ptr<AdUnitCore>& unit, float countdown, std::function<void()> on_open,
              std::function<void()> on_reward, std::function<void()> on_close,
              std::function<void()> on_click);
    /// Raises an event of a shown ad on the thread the settings choose.
    void dispatch(const std::shared_ptr<AdUnitCore>& unit, std::function<void()> raise);
    void shutdown();
};

/// The completion of a load for ads with loaded and failed-to-load events.
template <class Ad>
auto raise_load_result(Ad& ad, std::string unit_id) {
    return [&ad, unit_id = std::move(unit_id)](bool filled, const std::string& message) {
        if (filled)
            ad.on_loaded.raise(ad, {"AdLoaded", unit_id});
        else
            ad.on_failed_to_load.raise(ad, {unit_id, message});
    };
}

}  // namespace bh::detail
