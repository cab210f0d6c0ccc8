#pragma once
#include "platform/core/Component.h"

/// The bow shop's coin-pack window: its three buttons play the button click sound and then ask
/// InAppManager::instance to buy their pack. Without a live manager the click sound is all.
class CoinShopUI : public bh::Component {
  public:
    void coin500buy_onclick();
    void coin2000buy_onclick();
    void coin9000buy_onclick();

  private:
    void buy(const char* productId);
};
