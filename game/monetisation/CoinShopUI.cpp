#include "game/monetisation/CoinShopUI.h"

#include "game/monetisation/InAppManager.h"
#include "game/screens/AudioManager.h"

void CoinShopUI::coin500buy_onclick() { buy(InAppManager::productId1); }
void CoinShopUI::coin2000buy_onclick() { buy(InAppManager::productId2); }
void CoinShopUI::coin9000buy_onclick() { buy(InAppManager::productId3); }

void CoinShopUI::buy(const char* productId) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(audio->buttonclick);
    if (InAppManager* store = InAppManager::instance.get()) store->BuyProductID(productId);
}
