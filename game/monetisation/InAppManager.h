#pragma once
#include "game/data/eventclass.h"
// Scene builders: content::create_inapp_manager(world) (content/templates/Store.h) adds the manager.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"
#include "platform/purchasing/Product.h"
#include "platform/purchasing/PurchasingService.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreExtensions.h"
#include "platform/purchasing/StoreListener.h"

namespace bh {
class World;
}

/// Sells the coin packs: registers five consumable products when it first runs, starts a purchase
/// when the coin-pack window asks, and credits coins when the store reports a completed purchase.
///
/// One live manager: a duplicate destroys its whole object at creation. It lives with its scene.
/// The store answers on its worker thread; the listener calls below only post the work to the
/// world's main thread and return, so OnInitialized, ProcessPurchase and the failure handlers run
/// on the main thread. A destroyed manager takes no more store calls.
///
/// The store's answers go to the manager that initialised it. When that manager goes (its screen
/// closes), the store counts as not initialised again, and the next manager initialises afresh:
/// otherwise a later screen's purchases would be answered to no one and stay uncredited. The store
/// offers a purchase it could not report again at that initialisation, so nothing paid is lost.
///
/// Each `purchase` trace event carries {product, result, coins}: "complete" when coins were
/// credited, "failed" when the store reported a failure or cancel, "ignored" when nothing could
/// happen (a buy before the store is ready, an id the store does not list or does not sell now) or
/// a completed purchase of an id that credits nothing (the two blank ids, any other id).
class InAppManager : public bh::Component, public bh::StoreListener {
  public:
    static constexpr const char* productId1 = "coin500";
    static constexpr const char* productId2 = "coin2000";
    static constexpr const char* productId3 = "9000coin";
    /// Reserved product slots (three and four blanks): registered, recognised, credit nothing.
    static constexpr const char* productId4 = "   ";
    static constexpr const char* productId5 = "    ";

    /// The live manager; tests false once its object has been destroyed.
    static inline bh::Ref<InAppManager> instance;
    /// Raised on the main thread when the store has completed a purchase that credited coins, so
    /// the window it was bought from can close.
    eventclass purchaseCompleted_Event;

    ~InAppManager() override;

    // --- engine callbacks ----------------------------------------------------------------------
    /// Singleton rule: a duplicate destroys its scene object and stops; else stores itself.
    void awake() override;
    /// InitializePurchasing.
    void start() override;
    /// Stops the store's calls on this listener, so none reaches a destroyed manager; if this is
    /// the manager the store answers, the store counts as not initialised again.
    void on_destroy() override;

    // --- operations (main thread) --------------------------------------------------------------
    /// Registers the five products, each under its own id for both stores, and starts the store
    /// with this manager as listener. Does nothing once initialised.
    void InitializePurchasing();
    /// True once the store has answered initialised, until the manager it answers goes.
    bool IsInitialized() const;
    /// Starts the purchase of `productId` when initialised and the store sells it now; otherwise
    /// nothing. Never throws.
    void BuyProductID(const std::string& productId);
    /// Asks the Apple stores to send earlier transactions again; only when initialised and running
    /// on an iPhone or a Mac.
    void RestorePurchase();

    // --- the store's answers, on the main thread ------------------------------------------------
    void OnInitialized(bh::StoreController& controller, bh::ExtensionProvider& extensions);
    void OnInitializeFailed(bh::InitializationFailureReason error);
    /// Credits 500, 2000 or 9000 coins for "coin500", "coin2000" or "9000coin" through the coin
    /// setter; any other id credits nothing. Always complete.
    bh::ProcessingResult ProcessPurchase(const bh::PurchaseEventArgs& args);
    void OnPurchaseFailed(bh::Product& product, bh::PurchaseFailureReason failureReason);

    /// Coins a completed purchase of `productId` credits (0 for the blank ids and unknown ids).
    static double coins_for(const std::string& productId);
    /// The service this manager talks to: the world's, else the current one (chosen at creation).
    bh::PurchasingService& service() const { return *service_; }
    /// True for a duplicate that destroyed itself at creation.
    bool is_duplicate() const { return duplicate_; }
    /// Forgets the store's answer, so the next manager initialises again. A new run starts this way;
    /// tests use it between cases.
    static void forget_store();

  private:
    // bh::StoreListener, on the store's worker: post and return.
    void on_initialized(bh::StoreController& controller, bh::ExtensionProvider& extensions) override;
    void on_initialize_failed(bh::InitializationFailureReason reason) override;
    bh::ProcessingResult process_purchase(const bh::PurchaseEventArgs& args) override;
    void on_purchase_failed(bh::Product& product, bh::PurchaseFailureReason reason) override;

    static inline bh::StoreController* storeController = nullptr;
    static inline bh::ExtensionProvider* extensionProvider = nullptr;
    /// The manager whose initialisation set the two fields above: the store answers it.
    static inline const InAppManager* answered = nullptr;

    bh::PurchasingService* service_ = nullptr;
    bh::MainThreadQueue* main_thread_ = nullptr;
    bh::World* world_ = nullptr;
    bh::Ref<InAppManager> self_;
    bool duplicate_ = false;
};
