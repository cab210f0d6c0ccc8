#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OrderedRefs.h"
#include "platform/render/Color.h"

namespace bh {

/// A clickable rect: a press and a release both inside it, while it is interactable, calls its
/// handlers in the order they were bound. Needs a rect transform on its object; tints the object's
/// graphic while pressed or disabled.
class Button final : public Component {
  public:
    bool interactable = true;
    Color pressed_tint = Color::rgb8(200, 200, 200);
    Color disabled_tint = Color(0.78f, 0.78f, 0.78f, 0.5f);

    /// Binds a handler; handlers bound during a click run from the next click on.
    void add_listener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void remove_all_listeners() { handlers_.clear(); }
    size_t listener_count() const { return handlers_.size(); }
    /// Calls every bound handler, as a click does.
    void click() {
        auto handlers = handlers_;  // a handler may bind or unbind while it runs
        for (auto& h : handlers) h();
    }
    /// True between a press inside and its release (the pressed look).
    bool pressed() const { return pressed_; }

    /// Every enabled button on an active object of `world`, so the UI needs no search for them.
    static const OrderedRefs<Button>& enabled_buttons(const World& world);
    void on_enable() override;
    void on_disable() override;

  private:
    friend class UiSystem;
    std::vector<std::function<void()>> handlers_;
    bool pressed_ = false;
};

}  // namespace bh
