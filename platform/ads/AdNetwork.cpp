/*
 * Runs the life of an ad from load to close. `load` decides the outcome at once but reports it
 * later from a worker job, and `show` uses up the loaded ad and hands its callbacks to the
 * display. The network mutex guards the start and stop flags, the counters and the random draws,
 * while each unit's mutex guards its own flags; where both are held, the network's is taken first.
 * `AdNetwork` itself mostly forwards to the shared core, which the ad objects hold too.
 */
#include "platform/ads/AdNetwork.h"

#include <mutex>

#include "platform/ads/AdUnitCore.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

const char* ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded";
    }
    return "?";
}

// `core_` is declared before `rewarded_`, so it is already built when the rewarded ad receives it.
AdNetwork::AdNetwork(AdSettings settings)
    : core_(std::make_shared<detail::AdNetworkCore>(std::move(settings))),
      rewarded_(new RewardedVideoAd(core_)) {}

AdNetwork::~AdNetwork() {
    shutdown();
}

AdNetwork& AdNetwork::current(World& world) {
    return world.local<AdNetwork>();
}

void AdNetwork::start(const std::string& app_id) {
    if (app_id.empty())
        log_line("ads: no app id given; every load will fail until the network is started with one");
    std::lock_guard lock(core_->mutex);
    core_->app_id = app_id;
    // An empty id also turns a network that was already started back to not started.
    core_->started = !app_id.empty();
}

bool AdNetwork::started() const {
    std::lock_guard lock(core_->mutex);
    return core_->started;
}

std::string AdNetwork::app_id() const {
    std::lock_guard lock(core_->mutex);
    return core_->app_id;
}

const AdSettings& AdNetwork::settings() const {
    return core_->settings;
}
AdDisplay& AdNetwork::display() {
    return core_->display;
}

bool AdNetwork::wait_idle(std::chrono::milliseconds timeout) {
    return core_->worker.wait_idle(timeout);
}
std::thread::id AdNetwork::worker_thread_id() const {
    return core_->worker.thread_id();
}

int AdNetwork::load_calls(AdKind kind) const {
    std::lock_guard lock(core_->mutex);
    return core_->load_calls[static_cast<int>(kind)];
}

void AdNetwork::shutdown() {
    core_->shutdown();
}

namespace detail {

void AdNetworkCore::load(const std::shared_ptr<AdUnitCore>& unit, const AdRequest& request,
                         std::function<void(bool, const std::string&)> done) {
    bool filled = false;
    std::string message;
    {
        std::lock_guard lock(mutex);
        ++load_calls[static_cast<int>(unit->kind)];
        if (stopped) return;
        {
            std::lock_guard state(unit->state_mutex);
            if (unit->destroyed || unit->loading || unit->loaded) return;
            // Set while both locks are still held, so two loads at once cannot both get past the
            // check above.
            unit->loading = true;
            unit->last_request = request;
            // Holds the bare unit id for now; a failure below wraps it in a full sentence.
            message = unit->unit_id;
        }
        if (!started) {
            message = "the ad network was not started with an app id (unit " + message + ")";
        } else {
            // Drawn here, on the calling thread, so a seed gives the same outcomes in the same order.
            double roll = random.next_u32() / 4294967296.0;
            // The roll lies in [0, 1), so a rate of 1 always fills and 0 never does. At a rate of
            // 0.25, a draw of 2147483648 gives 0.5 and no fill.
            filled = roll < settings.fill_rate;
            if (!filled) message = "no fill: no ad available for unit " + message;
        }
    }
    worker.post(settings.load_delay, [unit, filled, message, done = std::move(done)] {
        // `deliver` holds the raise mutex while `done` runs, and the ad's destructor takes the
        // same mutex, so the ad that `done` refers to cannot vanish midway.
        unit->deliver([&] {
            {
                std::lock_guard state(unit->state_mutex);
                unit->loading = false;
                // An ad destroyed during the delay gets neither a loaded nor a failed event.
                if (unit->destroyed) return;
                unit->loaded = filled;
            }
            done(filled, message);
        });
    });
}

bool AdNetworkCore::show(const std::shared_ptr<AdUnitCore>& unit, float countdown,
                         std::function<void()> on_open, std::function<void()> on_reward,
                         std::function<void()> on_close, std::function<void()> on_click) {
    {
        std::lock_guard lock(mutex);
        if (stopped) return false;
    }
    AdDisplay::Showing s;
    {
        std::lock_guard state(unit->state_mutex);
        if (!unit->loaded || unit->destroyed || unit->showing || display.overlay_shown()) return false;
        unit->loaded = false;  // an ad is shown once; the next show needs a new load
        unit->showing = true;
        s.unit_id = unit->unit_id;
    }
    s.kind = unit->kind;
    s.countdown = countdown;
    s.auto_close_ticks = settings.auto_close_ticks;
    s.unit = unit;
    s.on_reward = std::move(on_reward);
    s.on_click = std::move(on_click);
    // The captured `unit` keeps the state alive while the ad is on screen, so the display learns
    // of a lost owner from the `destroyed` flag. `showing` is cleared before `close` runs, so it
    // no longer blocks a new show from there.
    s.on_close = [unit, close = std::move(on_close)] {
        {
            std::lock_guard state(unit->state_mutex);
            unit->showing = false;
        }
        close();
    };
    // Opened before `on_open`, so code run by that callback already finds the overlay shown.
    display.open(std::move(s));
    on_open();
    return true;
}

void AdNetworkCore::dispatch(const std::shared_ptr<AdUnitCore>& unit, std::function<void()> raise) {
    if (settings.show_events_on_worker) {
        worker.post(0, [unit, raise = std::move(raise)] { unit->deliver(raise); });
    } else {
        unit->deliver(raise);
    }
}

// The mutex is released before the worker is joined: a running job may raise an event whose
// handler calls `load`, which needs this mutex, and holding it here would deadlock.
void AdNetworkCore::shutdown() {
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    worker.shutdown();
}

}  // namespace detail
}  // namespace bh
