#include "game/monetisation/InAppManager.h"

#include <cstdint>

#include "game/common/Instance.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

namespace {

using game_common::record;

int64_t coins_now() {
    UserDataClass* rec = record();
    return rec ? static_cast<int64_t>(rec->coin()) : 0;
}

void trace_purchase(bh::World& world, const std::string& productId, const char* result) {
    bh::trace(world, "purchase", {{"product", productId}, {"result", result}, {"coins", coins_now()}});
}

// The coins of a completed purchase go to the record, which outlives every screen; the manager
// that heard of the purchase need not be alive any more.
bool credit(bh::World& world, const std::string& productId) {
    const double coins = InAppManager::coins_for(productId);
    UserDataClass* rec = record();
    if (coins > 0 && rec) rec->coin(rec->coin() + coins);
    trace_purchase(world, productId, coins > 0 && rec ? "complete" : "ignored");
    return coins > 0 && rec;
}

}  // namespace

InAppManager::~InAppManager() {
    // Before our fields go: the base class would stop the calls only after they are gone.
    stop_store_calls();
}

void InAppManager::awake() {
    service_ = &bh::PurchasingService::current(world());
    main_thread_ = &world().main_thread();
    world_ = &world();
    if (!game_common::claim_instance(*this, game_common::InstanceRule::keep_first)) {
        duplicate_ = true;
        stop_store_calls();
        return;
    }
    self_ = this;
}

void InAppManager::start() {
    if (duplicate_) return;
    InitializePurchasing();
}

void InAppManager::on_destroy() {
    stop_store_calls();
    if (answered == this) forget_store();
}

void InAppManager::InitializePurchasing() {
    if (IsInitialized()) return;
    auto builder = bh::ConfigurationBuilder::instance(bh::PurchasingModule::standard());
    for (const char* id : {productId1, productId2, productId3, productId4, productId5}) {
        bh::StoreSpecificIds ids;
        ids.add(id, {bh::kAppleAppStore});
        ids.add(id, {bh::kGooglePlay});
        builder.add_product(id, bh::ProductType::Consumable, ids);
    }
    service().start(*this, builder);
}

bool InAppManager::IsInitialized() const {
    return storeController != nullptr && extensionProvider != nullptr;
}

void InAppManager::BuyProductID(const std::string& productId) {
    try {
        bh::Product* product = IsInitialized() ? storeController->products().with_id(productId) : nullptr;
        if (product && product->available_to_purchase()) {
            storeController->initiate_purchase(*product);
            return;  // the store answers later
        }
        trace_purchase(world(), productId, "ignored");
    } catch (...) {
        // Starting a purchase never troubles the player; the coin-pack window simply stays.
    }
}

void InAppManager::RestorePurchase() {
    if (!IsInitialized()) return;
    const bh::RuntimePlatform platform = service().platform();
    if (platform != bh::RuntimePlatform::IPhonePlayer && platform != bh::RuntimePlatform::OSXPlayer) return;
    // The answer comes on the store's worker; restored purchases arrive as ordinary ones.
    extensionProvider->apple_extensions().restore_transactions([](bool) {});
}

void InAppManager::OnInitialized(bh::StoreController& controller, bh::ExtensionProvider& extensions) {
    storeController = &controller;
    extensionProvider = &extensions;
    answered = this;
}

void InAppManager::OnInitializeFailed(bh::InitializationFailureReason) {}

bh::ProcessingResult InAppManager::ProcessPurchase(const bh::PurchaseEventArgs& args) {
    if (credit(world(), args.purchased_product.definition().id)) purchaseCompleted_Event.go_event();
    return bh::ProcessingResult::Complete;
}

void InAppManager::OnPurchaseFailed(bh::Product& product, bh::PurchaseFailureReason) {
    trace_purchase(world(), product.definition().id, "failed");
}

double InAppManager::coins_for(const std::string& productId) {
    if (productId == productId1) return 500;
    if (productId == productId2) return 2000;
    if (productId == productId3) return 9000;
    return 0;
}

void InAppManager::forget_store() {
    storeController = nullptr;
    extensionProvider = nullptr;
    answered = nullptr;
}

// --- the store's calls, on its worker: hand over and return ------------------------------------

void InAppManager::on_initialized(bh::StoreController& controller, bh::ExtensionProvider& extensions) {
    // Both live to the end of the process, so the main thread may take them later.
    main_thread_->post([self = self_, &controller, &extensions] {
        if (InAppManager* m = self.get()) m->OnInitialized(controller, extensions);
    });
}

void InAppManager::on_initialize_failed(bh::InitializationFailureReason reason) {
    main_thread_->post([self = self_, reason] {
        if (InAppManager* m = self.get()) m->OnInitializeFailed(reason);
    });
}

bh::ProcessingResult InAppManager::process_purchase(const bh::PurchaseEventArgs& args) {
    // Complete at once, as ProcessPurchase always answers; the crediting follows on the main
    // thread at the next frame. The product lives to the end of the process.
    bh::Product* product = &args.purchased_product;
    main_thread_->post([self = self_, world = world_, product] {
        if (InAppManager* m = self.get())
            m->ProcessPurchase(bh::PurchaseEventArgs{*product});
        else
            credit(*world, product->definition().id);  // paid for: the coins are not lost with the screen
    });
    return bh::ProcessingResult::Complete;
}

void InAppManager::on_purchase_failed(bh::Product& product, bh::PurchaseFailureReason reason) {
    main_thread_->post([self = self_, world = world_, &product, reason] {
        if (InAppManager* m = self.get())
            m->OnPurchaseFailed(product, reason);
        else
            trace_purchase(*world, product.definition().id, "failed");
    });
}
