#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ScreenRect.h"

namespace bh {

class AdNetwork;
namespace detail {
struct AdNetworkCore;
struct AdUnitCore;
}  // namespace detail

/// The three ad formats the network serves.
enum class AdKind { Banner, Interstitial, RewardedVideo };

/// "banner", "interstitial" or "rewarded", as logs and traces name them.
const char* ad_kind_name(AdKind kind);

/// Where ad overlays and banners sit, in reference pixels.
using AdRect = ScreenRect;

/// Size of the reference screen that overlay and banner rectangles are given in.
inline constexpr float kAdScreenWidth = 1280;
inline constexpr float kAdScreenHeight = 720;

/// What one load asks for. Built by `AdRequestBuilder`; an empty request asks for any ad.
class AdRequest {
  public:
    AdRequest() = default;
    /// Device ids that must get test ads only.
    const std::vector<std::string>& test_devices() const { return test_devices_; }

  private:
    friend class AdRequestBuilder;
    std::vector<std::string> test_devices_;
};

/// Builds an `AdRequest`; with no calls it builds the empty request.
class AdRequestBuilder {
  public:
    AdRequestBuilder& add_test_device(std::string device_id) {
        request_.test_devices_.push_back(std::move(device_id));
        return *this;
    }
    AdRequest build() const { return request_; }

  private:
    AdRequest request_;
};

/// A banner's size in reference pixels. The smart size spans the screen's width and lets the
/// network choose the height.
struct AdSize {
    float width = 320;
    float height = 50;
    bool smart = false;
    static AdSize standard_banner() { return {320, 50, false}; }
    static AdSize smart_banner() { return {kAdScreenWidth, 50, true}; }
};

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// Argument of the loaded, opening, started, closed and leaving-application events.
struct AdEventArgs {
    /// The event's name: "AdLoaded", "AdOpening", "AdStarted", "AdClosed" or "AdLeftApplication".
    std::string event;
    std::string unit_id;
    /// The argument's text form: empty, as for an event that carries no data. A caller may put it
    /// in front of words a player reads, so it must never be a programmer's dump.
    std::string to_string() const { return {}; }
    /// The event and its unit for logs and checks, e.g. "AdClosed(unit=rewarded-unit)".
    std::string describe() const { return event + "(unit=" + unit_id + ")"; }
};

/// Argument of the failed-to-load event.
struct AdFailedToLoadEventArgs {
    std::string unit_id;
    /// Why no ad came, in words.
    std::string message;
};

/// What a rewarded video says it grants. The game may ignore it and pay its own amount.
struct AdReward {
    std::string type;
    double amount = 0;
};

}  // namespace bh
