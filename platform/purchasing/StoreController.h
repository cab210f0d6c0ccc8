#pragma once
#include <memory>

#include "platform/purchasing/Product.h"

namespace bh {

namespace detail {
struct StoreCore;
struct ListenerSlot;
}  // namespace detail

/// Sells the products of one initialisation. Handed to the listener's initialized call; lives to
/// the end of the process, so a reference kept in a static field never dangles. Once its service
/// has shut down it starts no purchases.
class StoreController {
  public:
    StoreController(std::weak_ptr<detail::StoreCore> store, std::shared_ptr<detail::ListenerSlot> listener,
                    ProductCollection products)
        : store_(std::move(store)), listener_(std::move(listener)), products_(std::move(products)) {}
    StoreController(const StoreController&) = delete;
    StoreController& operator=(const StoreController&) = delete;

    ProductCollection& products() { return products_; }
    /// Shows the store's confirmation overlay for `product` (one of this controller's). The answer
    /// reaches the listener later: process-purchase after Buy, purchase-failed after Cancel, for a
    /// product not available to purchase, or while another purchase is on screen or this
    /// product's last purchase is still pending. Main thread only.
    void initiate_purchase(Product& product);

    /// Used by the store.
    const std::shared_ptr<detail::ListenerSlot>& listener() const { return listener_; }

  private:
    std::weak_ptr<detail::StoreCore> store_;
    std::shared_ptr<detail::ListenerSlot> listener_;
    ProductCollection products_;
};

}  // namespace bh
