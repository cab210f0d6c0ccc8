#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/ScreenRect.h"

namespace bh {

/// What the store's confirmation overlay shows this frame, for the renderer to draw.
struct StoreOverlayView {
    bool shown = false;
    std::string product_id;
    std::string title;
    std::string price;
    ScreenRect panel;
    ScreenRect buy_button;
    ScreenRect cancel_button;
};

/// The store's Buy / Cancel confirmation: plain state that the renderer draws and the input
/// routes clicks to; nothing here draws. At most one purchase is on screen. Main thread only.
class StoreOverlay {
  public:
    /// A centred panel with Cancel on the left and Buy on the right, large enough for a thumb.
    static constexpr ScreenRect kPanel{390, 210, 500, 300};
    static constexpr ScreenRect kCancelButton{420, 410, 200, 72};
    static constexpr ScreenRect kBuyButton{660, 410, 200, 72};

    StoreOverlayView view() const;
    bool shown() const { return shown_.has_value(); }

    /// One frame with the overlay up; answers it by itself when the auto-answer tick count is reached.
    void tick(float seconds);
    /// A click in reference pixels: Buy or Cancel answers the purchase. True while the overlay is
    /// up, wherever the click lands, since the store's panel keeps the game from seeing it.
    bool click(float x, float y);

    // --- used by the store --------------------------------------------------------------------
    struct Request {
        std::string product_id;
        std::string title;
        std::string price;
        int auto_answer_ticks = 0;
        bool auto_answer_buys = true;
        std::function<void(bool bought)> on_answer;
    };
    /// False when a purchase is already on screen; the new one is then not shown.
    bool open(Request request);
    /// Takes the overlay down without an answer (the store shut down).
    void drop() { shown_.reset(); }

  private:
    void answer(bool bought);

    std::optional<Request> shown_;
    int ticks_ = 0;
};

}  // namespace bh
