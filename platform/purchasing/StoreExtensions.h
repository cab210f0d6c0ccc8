#pragma once
#include <functional>
#include <memory>

namespace bh {

namespace detail {
struct StoreCore;
}

/// What the Apple stores add: restoring purchases made earlier on another device.
class AppleExtensions {
  public:
    explicit AppleExtensions(std::weak_ptr<detail::StoreCore> store) : store_(std::move(store)) {}
    /// Asks the store to send earlier transactions again; `done` gets whether that worked and runs
    /// on the worker thread. After the service has shut down, `done` is never called.
    void restore_transactions(std::function<void(bool success)> done);

  private:
    std::weak_ptr<detail::StoreCore> store_;
};

/// Gives the store-specific extensions of one initialisation. Lives to the end of the process.
class ExtensionProvider {
  public:
    explicit ExtensionProvider(std::weak_ptr<detail::StoreCore> store) : apple_(std::move(store)) {}
    ExtensionProvider(const ExtensionProvider&) = delete;
    ExtensionProvider& operator=(const ExtensionProvider&) = delete;

    /// The Apple stores' extension. On other stores the stand-in answers the same way.
    AppleExtensions& apple_extensions() { return apple_; }

  private:
    AppleExtensions apple_;
};

}  // namespace bh
