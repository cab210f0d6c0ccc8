/*
 * Hands each button's product id to the live store manager and, while enabled, listens for
 * completed purchases to switch its own object off.
 */
#include "game/monetisation/CoinShopUI.h"

#include "game/common/Sounds.h"
#include "game/monetisation/InAppManager.h"

void CoinShopUI::coin500buy_onclick() {
    buy(InAppManager::productId1);
}
void CoinShopUI::coin2000buy_onclick() {
    buy(InAppManager::productId2);
}
void CoinShopUI::coin9000buy_onclick() {
    buy(InAppManager::productId3);
}

void CoinShopUI::on_enable() {
    // Remembered so that on_disable unsubscribes from this same manager, even if instance has
    // changed by then.
    subscribed_to_ = InAppManager::instance;
    if (InAppManager* store = subscribed_to_.get())
        store->purchaseCompleted_Event.add(this, &CoinShopUI::purchase_completed);
}

void CoinShopUI::on_disable() {
    if (InAppManager* store = subscribed_to_.get())
        store->purchaseCompleted_Event.remove(this, &CoinShopUI::purchase_completed);
    subscribed_to_ = nullptr;
}

void CoinShopUI::purchase_completed() {
    // go_event calls from a copy of its list, so unsubscribing during this call leaves the current
    // raise intact.
    game_object().set_active(false);
}

void CoinShopUI::buy(const char* productId) {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    if (InAppManager* store = InAppManager::instance.get()) store->BuyProductID(productId);
}
