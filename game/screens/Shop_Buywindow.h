#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The bow shop's confirmation window: offers one bow at its price and buys it on "yes". Hidden
/// (its object inactive) until `register_` opens it.
class Shop_Buywindow : public bh::Component {
  public:
    /// Price of the bow on offer (authored).
    bh::Ref<bh::Text> cointext;
    /// The bow on offer.
    int32_t bowNum = 0;

    /// Offers bow `bow`: stores it, writes its Cost into `cointext` and shows the window.
    void register_(int32_t bow);
    /// Buys the bow when the coins reach its Cost (the bow is then owned and selected); otherwise
    /// shakes the shop's coin display and opens the coin-pack window. Then refreshes the info panel
    /// and hides the window. Traces `bow_bought` {bowNum, coins} on a purchase.
    void yes_onclick();
    /// Click sound, then hides the window.
    void no_onclick();
};
