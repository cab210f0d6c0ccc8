#pragma once
// Internals shared by the store's objects and the service; not for game code.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Worker.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreExtensions.h"
#include "platform/purchasing/StoreListener.h"
#include "platform/purchasing/StoreOverlay.h"
#include "platform/purchasing/StoreSettings.h"

namespace bh::detail {

/// The store's shared state. Worker jobs reach it by plain pointer: they never outlive the
/// worker, which is joined before the core goes.
struct StoreCore {
    StoreCore(StoreSettings s, std::string store) : settings(std::move(s)), store_name(std::move(store)) {}

    const StoreSettings settings;
    const std::string store_name;
    StoreOverlay overlay;  // main thread only, but for its notices

    mutable std::mutex mutex;  // guards the fields below
    bool stopped = false;
    int initialize_calls = 0;
    std::vector<std::string> pending;  // ids of paid purchases not yet completed, oldest first

    Worker worker;  // last, so it is joined before the fields its jobs use go

    void initialize(const std::weak_ptr<StoreCore>& self, StoreListener& listener,
                    const ConfigurationBuilder& builder);
    void initiate_purchase(StoreController& controller, Product& product);
    void restore_transactions(std::function<void(bool)> done);
    void shutdown();

  private:
    bool is_stopped() const;
    bool is_pending(const std::string& id) const;
    void add_pending(const std::string& id);
    void fail_purchase(const std::shared_ptr<ListenerSlot>& slot, Product& product,
                       PurchaseFailureReason reason);
    /// On the worker: process-purchase on the listener; kept pending unless it answers complete.
    void deliver_purchase(ListenerSlot& slot, Product& product);
    void answer_initialize(const std::shared_ptr<ListenerSlot>& slot, StoreController& controller,
                           ExtensionProvider& extensions);
};

}  // namespace bh::detail
