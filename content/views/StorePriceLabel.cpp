/*
 * Writes the store's localized price, or a dash, into the label every frame, so it changes as soon
 * as the store is ready. The listing is looked up only after the store reports itself initialized.
 */
#include "content/views/StorePriceLabel.h"

#include "game/monetisation/InAppManager.h"
#include "platform/purchasing/PurchasingService.h"

namespace content {

void StorePriceLabel::update() {
    if (!price) return;
    InAppManager* store = InAppManager::instance.get();
    price->text = store && store->IsInitialized() ? bh::PurchasingService::current(world())
                                                        .settings()
                                                        .listing_for(product_id)
                                                        .localized_price_string
                                                  : "-";
}

}  // namespace content
