/*
 * Builds the presets behind the `--store` words and makes up a listing for ids that have none.
 */
#include "platform/purchasing/StoreSettings.h"

#include "platform/core/ParseChoice.h"

namespace bh {

ProductMetadata StoreSettings::listing_for(const std::string& id) const {
    auto it = listings.find(id);
    return it != listings.end() ? it->second : ProductMetadata{id, price_text};
}

StoreSettings StoreSettings::ok() {
    // The struct's own defaults are this preset; changing one also changes fail and slow wherever
    // they don't set that field.
    return StoreSettings{};
}

StoreSettings StoreSettings::fail() {
    StoreSettings s;
    s.purchase_failure = PurchaseFailureReason::PaymentDeclined;
    // Matters only when the overlay answers by itself.
    s.auto_answer_buys = false;
    return s;
}

StoreSettings StoreSettings::slow() {
    StoreSettings s;
    s.initialize_delay = 5.0f;
    s.purchase_delay = 5.0f;
    return s;
}

Result<StoreSettings> parse_store_mode(std::string_view word) {
    return parse_choice<StoreSettings>(
        "--store", word,
        {{"ok", &StoreSettings::ok}, {"fail", &StoreSettings::fail}, {"slow", &StoreSettings::slow}});
}

}  // namespace bh
