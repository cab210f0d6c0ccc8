#pragma once
#include <map>
#include <string>
#include <vector>

namespace bh {

/// What a store sells a product as.
enum class ProductType {
    /// Bought again and again (coin packs).
    Consumable,
    /// Bought once and kept.
    NonConsumable,
    /// Renewed by the store until cancelled.
    Subscription,
};

/// The kind of player the game runs on.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, IPhonePlayer, Android };

/// Why the store could not be initialised.
enum class InitializationFailureReason {
    /// Purchasing is switched off on the device or the store is unreachable.
    PurchasingUnavailable,
    /// None of the registered products is sold by the store.
    NoProductsAvailable,
    /// The store does not know this application.
    AppNotKnown,
};

/// Why a purchase did not complete.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    /// Another purchase is on screen, or this product's last purchase is still pending.
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

/// What the game answers when the store reports a purchase.
enum class ProcessingResult {
    /// The game has credited the purchase; the store forgets it.
    Complete,
    /// Not credited yet: the store keeps it and offers it again at the next initialisation.
    Pending,
};

/// Names as logs and traces give them, e.g. "UserCancelled", "IPhonePlayer".
const char* platform_name(RuntimePlatform platform);
const char* failure_name(InitializationFailureReason reason);
const char* failure_name(PurchaseFailureReason reason);

/// Store names a product id can be given for.
inline constexpr const char* kAppleAppStore = "AppleAppStore";
inline constexpr const char* kGooglePlay = "GooglePlay";

/// A product's id in each store that sells it under an id of its own.
class StoreSpecificIds {
  public:
    /// Gives `id` as the product's id in every store of `stores`; a later add for a store wins.
    StoreSpecificIds& add(const std::string& id, const std::vector<std::string>& stores) {
        for (auto& store : stores) ids_[store] = id;
        return *this;
    }
    /// The id for `store`, or `fallback` when none was added for it.
    const std::string& for_store(const std::string& store, const std::string& fallback) const {
        auto it = ids_.find(store);
        return it == ids_.end() ? fallback : it->second;
    }
    size_t size() const { return ids_.size(); }

  private:
    std::map<std::string, std::string> ids_;
};

/// A product as the game registered it, with the id the running store knows it by.
struct ProductDefinition {
    std::string id;
    std::string store_specific_id;
    ProductType type = ProductType::Consumable;
};

/// What the store listing says of a product, for the confirmation overlay.
struct ProductMetadata {
    std::string localized_title;
    std::string localized_price_string;
};

/// The purchasing module a configuration is made from. The stand-in has one, the standard one.
class PurchasingModule {
  public:
    /// The standard module: the store of the running platform.
    static const PurchasingModule& standard() {
        static const PurchasingModule module;
        return module;
    }

  private:
    PurchasingModule() = default;
};

/// The products the game will sell, given to `PurchasingService::initialize`.
class ConfigurationBuilder {
  public:
    /// A builder on `module` with no further modules.
    static ConfigurationBuilder instance(const PurchasingModule& module) {
        return ConfigurationBuilder(module);
    }

    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
        StoreSpecificIds store_ids;
    };
    /// Registers a product; adding an id again replaces its type and store ids in place.
    ConfigurationBuilder& add_product(const std::string& id, ProductType type,
                                      const StoreSpecificIds& store_ids = {}) {
        for (auto& e : products_)
            if (e.id == id) {
                e = {id, type, store_ids};
                return *this;
            }
        products_.push_back({id, type, store_ids});
        return *this;
    }
    /// In registration order.
    const std::vector<Entry>& products() const { return products_; }
    const PurchasingModule& module() const { return *module_; }

  private:
    explicit ConfigurationBuilder(const PurchasingModule& module) : module_(&module) {}
    const PurchasingModule* module_;
    std::vector<Entry> products_;
};

}  // namespace bh
