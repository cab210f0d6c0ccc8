#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/purchasing/StoreTypes.h"

namespace bh {

/// How the stand-in store behaves. Chosen at start-up (`--store ok|fail|slow`); tests set the
/// fields they need (delays of 0 and `PurchasingService::wait_idle` make every run the same).
struct StoreSettings {
    /// Seconds from an initialise call to the listener's answer.
    float initialize_delay = 0.3f;
    /// Seconds from an answer on the overlay (or a restore call) to the listener's answer.
    float purchase_delay = 0.3f;
    /// When set, every initialisation fails with this reason.
    std::optional<InitializationFailureReason> initialization_failure;
    /// When set, a purchase confirmed with Buy fails with this reason, and restoring reports failure.
    std::optional<PurchaseFailureReason> purchase_failure;
    /// Answers the overlay by itself after this many ticks (one per frame); 0 waits for a click.
    int auto_answer_ticks = 0;
    /// The answer given by itself: Buy, or Cancel when false.
    bool auto_answer_buys = true;
    /// Pretends to run on this platform; unset reports the desktop the game runs on.
    std::optional<RuntimePlatform> platform;
    /// Registered ids the store lists but does not sell now.
    std::vector<std::string> unavailable_products;
    /// What the store's listing says of each product id: its title and price, as the sheet and the
    /// game's own price labels show them.
    std::map<std::string, ProductMetadata> listings;
    /// The price of a product that has no listing (its title is then its id).
    std::string price_text = "$0.99";

    /// The listing of `id`, or its id at `price_text` when it has none.
    ProductMetadata listing_for(const std::string& id) const;

    /// Initialisation and purchases succeed after a short delay.
    static StoreSettings ok();
    /// Initialisation succeeds; purchases fail (Buy: payment declined; a headless run cancels).
    static StoreSettings fail();
    /// Like ok, but every answer takes about five seconds.
    static StoreSettings slow();
    /// Overlay ticks after which a headless run answers: well under a second at 50 frames a second.
    static constexpr int headless_auto_answer_ticks = 30;
};

/// Settings for the word after `--store` ("ok", "fail" or "slow"); for anything else, a failure
/// that names the word and the choices.
Result<StoreSettings> parse_store_mode(std::string_view word);

}  // namespace bh
