/*
 * Runs an in-app store whose outcomes come from its settings. PurchasingService forwards to a
 * StoreCore, and the controllers and extensions handed to the game reach that core through weak
 * pointers. Initialising builds the products and posts the answer to the worker, which then offers
 * pending purchases again. A purchase goes from the controller to the overlay, and the player's
 * answer posts a delivery or a failure to the worker. The core's mutex guards the stop flag, call
 * count and pending ids, and is not held while a listener is called.
 */
#include "platform/purchasing/PurchasingService.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/purchasing/StoreCore.h"
#include "platform/text/Translate.h"

namespace bh {

namespace {

RuntimePlatform desktop_platform() {
#if defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string store_for(RuntimePlatform platform) {
    bool apple = platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer;
    return apple ? kAppleAppStore : kGooglePlay;
}

// What one initialisation hands out. Kept to the end of the process, because the game keeps
// them in static fields that may outlive the service.
struct Handout {
    std::unique_ptr<StoreController> controller;
    std::unique_ptr<ExtensionProvider> extensions;
};
// Takes ownership and returns a reference that stays valid as `kept` grows: the vector moves only
// the pointers, not the handouts. The list is shared by every service in the process, hence its
// own lock.
Handout& keep(Handout h) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Handout>> kept;
    std::lock_guard lock(mutex);
    kept.push_back(std::make_unique<Handout>(std::move(h)));
    return *kept.back();
}

/// What the store tells the player when a purchase does not go through.
std::string failure_notice(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::UserCancelled:
            return tr("Purchase cancelled");
        case PurchaseFailureReason::PaymentDeclined:
            return tr("Payment declined");
        case PurchaseFailureReason::ProductUnavailable:
            return tr("Purchase failed: not for sale right now");
        case PurchaseFailureReason::ExistingPurchasePending:
            return tr("Purchase failed: another purchase is not finished yet");
        case PurchaseFailureReason::PurchasingUnavailable:
            return tr("Purchase failed: the store is not available");
        // Covers SignatureInvalid, DuplicateTransaction and Unknown, which give the player only
        // the general text.
        default:
            return tr("Purchase failed");
    }
}

}  // namespace

// Returns string literals, so the pointer needs no owner. The switch has no default, which lets
// compilers warn about an enumerator without a case; a value outside the enum gives "?".
const char* platform_name(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Android:
            return "Android";
    }
    return "?";
}

const char* failure_name(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "?";
}

const char* failure_name(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "?";
}

// --- the service ------------------------------------------------------------------------------

PurchasingService::PurchasingService(StoreSettings settings) {
    // Read before the next line moves `settings` away. The store name is fixed here for the life
    // of the core.
    auto platform = settings.platform.value_or(desktop_platform());
    core_ = std::make_shared<detail::StoreCore>(std::move(settings), store_for(platform));
}

PurchasingService::~PurchasingService() {
    shutdown();
}

PurchasingService& PurchasingService::current(World& world) {
    return world.local<PurchasingService>();
}

void PurchasingService::start(StoreListener& listener, const ConfigurationBuilder& builder) {
    // `core_` is passed along so that the handouts can hold it weakly. They outlive the service,
    // and a shared pointer in them would keep the core alive as long.
    core_->initialize(core_, listener, builder);
}

RuntimePlatform PurchasingService::platform() const {
    return core_->settings.platform.value_or(desktop_platform());
}

const std::string& PurchasingService::store_name() const {
    return core_->store_name;
}
const StoreSettings& PurchasingService::settings() const {
    return core_->settings;
}
StoreOverlay& PurchasingService::overlay() {
    return core_->overlay;
}

// Returns a copy taken under the lock, since the worker may change the list at any moment.
std::vector<std::string> PurchasingService::pending_purchases() const {
    std::lock_guard lock(core_->mutex);
    return core_->pending;
}

int PurchasingService::initialize_calls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialize_calls;
}

bool PurchasingService::wait_idle(std::chrono::milliseconds timeout) {
    return core_->worker.wait_idle(timeout);
}
std::thread::id PurchasingService::worker_thread_id() const {
    return core_->worker.thread_id();
}
void PurchasingService::shutdown() {
    core_->shutdown();
}

// --- the handed-out objects -------------------------------------------------------------------

void StoreController::initiate_purchase(Product& product) {
    // The lock keeps the core alive for the length of the call; once the core is gone the call
    // does nothing.
    if (auto store = store_.lock()) store->initiate_purchase(*this, product);
}

void AppleExtensions::restore_transactions(std::function<void(bool success)> done) {
    if (auto store = store_.lock()) store->restore_transactions(std::move(done));
}

// --- the store's working ----------------------------------------------------------------------

namespace detail {

// Takes the mutex itself, as `is_pending` and `add_pending` do. The mutex is not recursive, so
// call none of them while holding it.
bool StoreCore::is_stopped() const {
    std::lock_guard lock(mutex);
    return stopped;
}

bool StoreCore::is_pending(const std::string& id) const {
    std::lock_guard lock(mutex);
    return std::find(pending.begin(), pending.end(), id) != pending.end();
}

void StoreCore::add_pending(const std::string& id) {
    std::lock_guard lock(mutex);
    pending.push_back(id);
}

void StoreCore::initialize(const std::weak_ptr<StoreCore>& self, StoreListener& listener,
                           const ConfigurationBuilder& builder) {
    {
        std::lock_guard lock(mutex);
        // Counted before the stop check, so calls made after shutdown count too, though their
        // listener gets no answer.
        ++initialize_calls;
        if (stopped) return;
    }
    // Listed here, on the calling thread, so the builder may go once this call returns.
    std::vector<Product> products;
    for (auto& e : builder.products()) {
        ProductDefinition def{e.id, e.store_ids.for_store(store_name, e.id), e.type};
        // An unavailable product is still listed: the game can find and show it, but buying it
        // fails with ProductUnavailable.
        bool available = std::find(settings.unavailable_products.begin(), settings.unavailable_products.end(),
                                   e.id) == settings.unavailable_products.end();
        products.emplace_back(std::move(def), settings.listing_for(e.id), available);
    }
    // The jobs share the slot rather than point at the listener, which may be destroyed before the
    // delay is over; the slot then skips the call.
    auto slot = listener.store_slot();
    // A configured failure wins over the empty-list check, so with both the listener hears the
    // configured reason.
    std::optional<InitializationFailureReason> failure = settings.initialization_failure;
    if (!failure && products.empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
        worker.post(settings.initialize_delay, [slot, reason = *failure] {
            slot->call([&](StoreListener& l) { l.on_initialize_failed(reason); });
        });
        return;
    }
    // Stored before the job is posted, because the job holds only a reference to the handout.
    Handout& h = keep({std::make_unique<StoreController>(self, slot, ProductCollection(std::move(products))),
                       std::make_unique<ExtensionProvider>(self)});
    worker.post(settings.initialize_delay,
                [this, slot, &h] { answer_initialize(slot, *h.controller, *h.extensions); });
}

void StoreCore::answer_initialize(const std::shared_ptr<ListenerSlot>& slot, StoreController& controller,
                                  ExtensionProvider& extensions) {
    // If the listener has stopped its calls, leave before touching `pending`, so the purchases
    // wait for a later initialisation.
    if (!slot->call([&](StoreListener& l) { l.on_initialized(controller, extensions); })) return;
    // Offer again what was paid for but not completed, as a store does at every start.
    std::vector<Product*> offer;
    {
        // Only collect under the lock and deliver after it: `deliver_purchase` may call
        // `add_pending`, which locks the same mutex.
        std::lock_guard lock(mutex);
        for (auto it = pending.begin(); it != pending.end();) {
            Product* p = controller.products().with_id(*it);
            // Ids this controller does not list stay pending. With pending a, x, b and products a
            // and b, a and b are offered and x remains; if a is answered Pending again, the list
            // becomes x, a.
            if (!p) {
                ++it;
                continue;
            }
            offer.push_back(p);
            // Removed before delivery, so an id answered Pending again is added back once rather
            // than twice.
            it = pending.erase(it);
        }
    }
    for (Product* p : offer) deliver_purchase(*slot, *p);
}

void StoreCore::deliver_purchase(ListenerSlot& slot, Product& product) {
    auto result = ProcessingResult::Pending;
    bool reached =
        slot.call([&](StoreListener& l) { result = l.process_purchase(PurchaseEventArgs{product}); });
    const std::string& title = product.metadata().localized_title;
    // Paid for: a purchase the game did not complete (or never heard of) is kept, never lost.
    if (!reached || result == ProcessingResult::Pending) {
        add_pending(product.definition().id);
        overlay.notify(format_text(tr("Purchase pending: {0}"), {title}));
        return;
    }
    overlay.notify(format_text(tr("Purchase complete: {0}"), {title}));
}

void StoreCore::fail_purchase(const std::shared_ptr<ListenerSlot>& slot, Product& product,
                              PurchaseFailureReason reason) {
    worker.post(settings.purchase_delay, [this, slot, &product, reason] {
        // The result of the call is ignored: a failure leaves nothing to keep, and the player sees
        // the notice even if the listener is gone.
        slot->call([&](StoreListener& l) { l.on_purchase_failed(product, reason); });
        overlay.notify(failure_notice(reason));
    });
}

void StoreCore::initiate_purchase(StoreController& controller, Product& product) {
    if (is_stopped()) return;
    const auto& slot = controller.listener();
    // Checked first, so a product that is both unavailable and pending reports ProductUnavailable.
    if (!product.available_to_purchase())
        return fail_purchase(slot, product, PurchaseFailureReason::ProductUnavailable);
    if (overlay.shown() || is_pending(product.definition().id))
        return fail_purchase(slot, product, PurchaseFailureReason::ExistingPurchasePending);
    StoreOverlay::Request r;
    r.product_id = product.definition().id;
    r.title = product.metadata().localized_title;
    r.price = product.metadata().localized_price_string;
    r.auto_answer_ticks = settings.auto_answer_ticks;
    r.auto_answer_buys = settings.auto_answer_buys;
    // Plain `this` is enough, since the overlay holding this callback is a member of the core.
    // `product` is held by reference and must belong to a kept controller.
    r.on_answer = [this, slot, &product](bool bought) {
        if (is_stopped()) return;
        // Cancelling comes before the configured failure, so it reports UserCancelled whatever the
        // settings say.
        if (!bought) return fail_purchase(slot, product, PurchaseFailureReason::UserCancelled);
        if (settings.purchase_failure) return fail_purchase(slot, product, *settings.purchase_failure);
        // Notified before the job is posted: with a delay of 0 the worker could otherwise announce
        // the outcome first and have this text replace it. It stays up until that outcome's
        // notice.
        overlay.notify(tr("Processing your purchase..."), true);
        worker.post(settings.purchase_delay, [this, slot, &product] { deliver_purchase(*slot, product); });
    };
    overlay.open(std::move(r));
}

void StoreCore::restore_transactions(std::function<void(bool)> done) {
    if (is_stopped() || !done) return;
    // Success means that no purchase failure is configured; the pending list plays no part.
    bool ok = !settings.purchase_failure;
    worker.post(settings.purchase_delay, [done = std::move(done), ok] { done(ok); });
}

void StoreCore::shutdown() {
    {
        // The flag is set first, so that new purchases and overlay answers are turned away. The
        // lock must end before the worker is joined, because a running job may need the mutex in
        // `add_pending` and the join would then never return.
        std::lock_guard lock(mutex);
        stopped = true;
    }
    worker.shutdown();
    overlay.drop();
}

}  // namespace detail
}  // namespace bh
