#pragma once
#include <functional>
#include <mutex>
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
    /// The store's last word on a purchase ("Purchase complete: 500 Coins"), or empty; it lies
    /// over the game, takes no clicks and fades out.
    std::string notice;
    float notice_alpha = 0;
};

/// The store's Buy / Cancel confirmation and its notices: plain state that the renderer draws and
/// the input routes clicks to; nothing here draws. At most one purchase is on screen. Main thread
/// only, but for `notify`.
class StoreOverlay {
  public:
    /// How long a notice stays, its last part fading.
    static constexpr float kNoticeSeconds = 2.5f;
    static constexpr float kNoticeFadeSeconds = 0.5f;

    /// A centred panel with Cancel on the left and Buy on the right, large enough for a thumb.
    static constexpr ScreenRect kPanel{390, 210, 500, 300};
    static constexpr ScreenRect kCancelButton{420, 410, 200, 72};
    static constexpr ScreenRect kBuyButton{660, 410, 200, 72};

    StoreOverlayView view() const;
    bool shown() const { return shown_.has_value(); }

    /// One frame: answers a purchase on screen by itself when the auto-answer tick count is
    /// reached, takes up a new notice and ages the one shown.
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
    /// Shows `text` from the next tick on, in place of any notice shown, for kNoticeSeconds or,
    /// `until_next`, until the next notice. Any thread: the store's answers arrive on its worker.
    void notify(std::string text, bool until_next = false);

  private:
    struct Notice {
        std::string text;
        bool until_next = false;
    };
    void answer(bool bought);

    std::optional<Request> shown_;
    int ticks_ = 0;
    std::optional<Notice> notice_;
    float notice_age_ = 0;
    std::mutex incoming_mutex_;
    std::optional<Notice> incoming_;  // guarded by incoming_mutex_
};

}  // namespace bh
