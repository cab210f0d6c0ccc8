#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace bh {

namespace detail {
struct AdUnitCore;
}

/// What the full-screen ad overlay shows this frame, for the renderer to draw.
struct AdOverlayView {
    bool shown = false;
    AdKind kind = AdKind::Interstitial;
    std::string unit_id;
    /// Seconds until the close button appears; 0 once it is there.
    float seconds_left = 0;
    bool close_visible = false;
    /// Where the close button is (and is clicked), whether visible yet or not.
    AdRect close_button;
};

/// One banner strip the renderer should draw.
struct AdBannerStrip {
    std::string unit_id;
    AdRect rect;
};

/// The ads on screen: at most one full-screen overlay and the visible banners. Plain state that
/// the renderer draws and the input routes clicks to; nothing here draws.
///
/// Main thread only. `tick` advances the overlay's countdown once a frame with real (unscaled)
/// seconds, since an ad's countdown does not stop when the game's time scale does.
class AdDisplay {
  public:
    /// Top right of the reference screen, large enough for a thumb.
    static constexpr AdRect kCloseButton{kAdScreenWidth - 80, 16, 64, 64};

    AdOverlayView overlay() const;
    bool overlay_shown() const { return shown_.has_value(); }
    /// Visible banners in creation order.
    std::vector<AdBannerStrip> banners() const;

    /// Advances the shown ad's countdown; when it ends the close button appears (and a rewarded
    /// video grants its reward). Closes the ad when the auto-close tick count is reached.
    void tick(float seconds);
    /// A click in reference pixels. On the visible close button it closes the ad; elsewhere on a
    /// shown ad it counts as a click on the ad, which leaves the application. True when the
    /// overlay took the click, so the game should not see it.
    bool click(float x, float y);

    // --- used by the ad objects ---------------------------------------------------------------
    struct Showing {
        AdKind kind = AdKind::Interstitial;
        std::string unit_id;
        float countdown = 0;
        int auto_close_ticks = 0;
        std::weak_ptr<detail::AdUnitCore> unit;
        std::function<void()> on_reward;  // may be empty
        std::function<void()> on_close;
        std::function<void()> on_click;
    };
    /// False when an ad is already shown; the new one is then not shown.
    bool open(Showing showing);
    void add_banner(std::weak_ptr<detail::AdUnitCore> banner);

  private:
    struct Shown {
        Showing ad;
        float seconds_left = 0;
        int ticks = 0;
        bool close_visible = false;
    };
    bool drop_if_gone();
    void close();

    std::optional<Shown> shown_;
    mutable std::mutex banners_mutex_;
    std::vector<std::weak_ptr<detail::AdUnitCore>> banners_;
};

}  // namespace bh
