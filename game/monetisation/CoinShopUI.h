#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class InAppManager;

/// The bow shop's coin-pack window: its three buttons play the button click sound and then ask
/// InAppManager::instance to buy their pack. Without a live manager the click sound is all. A
/// purchase the store completes closes the window; the store's own notice says what was bought.
class CoinShopUI : public bh::Component {
  public:
    void on_enable() override;
    void on_disable() override;
    void purchase_completed();
    void coin500buy_onclick();
    void coin2000buy_onclick();
    void coin9000buy_onclick();

  private:
    void buy(const char* productId);
    bh::Ref<InAppManager> subscribed_to_;
};
