#pragma once
#include <string>
#include <vector>

#include "platform/purchasing/StoreTypes.h"

namespace bh {

/// A product the store sells, as one initialisation listed it. Read-only for the game.
class Product {
  public:
    Product(ProductDefinition definition, ProductMetadata metadata, bool available)
        : definition_(std::move(definition)), metadata_(std::move(metadata)), available_(available) {}

    const ProductDefinition& definition() const { return definition_; }
    const ProductMetadata& metadata() const { return metadata_; }
    /// False when the store lists the product but does not sell it now.
    bool available_to_purchase() const { return available_; }

  private:
    ProductDefinition definition_;
    ProductMetadata metadata_;
    bool available_;
};

/// The products of one initialisation, in registration order.
class ProductCollection {
  public:
    explicit ProductCollection(std::vector<Product> products) : products_(std::move(products)) {}

    /// The product registered under `id`, or null.
    Product* with_id(const std::string& id) {
        for (auto& p : products_)
            if (p.definition().id == id) return &p;
        return nullptr;
    }
    const std::vector<Product>& all() const { return products_; }

  private:
    std::vector<Product> products_;  // never resized, so product references stay valid
};

}  // namespace bh
