/*
 * Maps each coin-pack button to its store product id and sends all three through buy, which looks
 * up the live manager on every click because that manager can be destroyed.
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

void CoinShopUI::buy(const char* productId) {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    if (InAppManager* store = InAppManager::instance.get()) store->BuyProductID(productId);
}
