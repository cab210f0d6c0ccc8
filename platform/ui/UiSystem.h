#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/PointerState.h"

namespace bh {

class Button;
class Canvas;
class ScrollView;
class World;

/// Lays out, drives and draws every canvas of a world. Fed the pointer once a frame through
/// `set_pointer`; buttons and scroll views react in `update`.
class UiSystem {
  public:
    /// Makes a UI system the world's service, runs its update in the frame's UI phase, and draws it
    /// over the world when a renderer is installed (install the renderer first).
    static UiSystem& install(World& world);

    /// The pointer for the next update; its down and up flags count for that update only.
    void set_pointer(const PointerState& pointer) { pointer_ = pointer; }
    const PointerState& pointer() const { return pointer_; }
    /// The last update's press landed on a button or a scroll view, or came while a modal window
    /// was shown.
    bool press_taken() const { return press_taken_; }

    /// Layout, then pointer handling (presses, clicks, drags, glides), then layout again.
    void update(World& world);
    /// Computes every rect and writes each element's world position into its transform.
    void layout(World& world);
    void draw(World& world, DrawContext& ctx);

  private:
    void lay_out(const std::vector<Canvas*>& roots, World& world);
    PointerState pointer_;
    bool press_taken_ = false;
    Ref<Button> pressed_button_;
    Ref<ScrollView> pressed_scroll_;
};

}  // namespace bh
