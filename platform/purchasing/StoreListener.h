#pragma once
#include <memory>
#include <mutex>

#include "platform/purchasing/StoreTypes.h"

namespace bh {

class Product;
class StoreController;
class ExtensionProvider;
class StoreListener;

/// What the store says of a completed payment.
struct PurchaseEventArgs {
    Product& purchased_product;
};

namespace detail {
/// The listener as the store's jobs reach it: guarded, so a call never reaches a listener that
/// is gone, and removing it waits for a call in progress.
struct ListenerSlot {
    std::recursive_mutex call_mutex;  // recursive: a listener may stop its own calls from inside one
    StoreListener* listener = nullptr;
    bool alive = true;

    /// Runs `f` on the listener if it still takes calls; false if it did not run.
    template <class F>
    bool call(F&& f) {
        std::lock_guard lock(call_mutex);
        if (!alive) return false;
        f(*listener);
        return true;
    }
};
}  // namespace detail

/// Receives the store's answers. Every call arrives on the store's worker thread (see
/// `PurchasingService`): hand the work to the main thread and return.
class StoreListener {
  public:
    StoreListener() : slot_(std::make_shared<detail::ListenerSlot>()) { slot_->listener = this; }
    StoreListener(const StoreListener&) = delete;
    StoreListener& operator=(const StoreListener&) = delete;
    virtual ~StoreListener() { stop_store_calls(); }

    /// The store is ready: `controller` sells the registered products, `extensions` gives the
    /// store-specific extras. Both live to the end of the process.
    virtual void on_initialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void on_initialize_failed(InitializationFailureReason reason) = 0;
    /// A payment went through. Pending keeps it with the store, which offers it again at the next
    /// initialisation; complete lets the store forget it.
    virtual ProcessingResult process_purchase(const PurchaseEventArgs& event) = 0;
    virtual void on_purchase_failed(Product& product, PurchaseFailureReason reason) = 0;

    /// Waits for a store call in progress on this listener; none comes after. A purchase that can
    /// no longer be reported stays pending with the store.
    /// @warning A listener with state of its own calls this first in its own destructor (or its
    /// component's destroyed callback): the base destructor runs after that state is gone.
    void stop_store_calls() {
        std::lock_guard lock(slot_->call_mutex);
        slot_->alive = false;
    }

    /// Used by the store.
    const std::shared_ptr<detail::ListenerSlot>& store_slot() const { return slot_; }

  private:
    std::shared_ptr<detail::ListenerSlot> slot_;
};

}  // namespace bh
