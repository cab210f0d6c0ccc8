#include "platform/ads/AdSettings.h"

namespace bh {

AdSettings AdSettings::fill() { return AdSettings{}; }

AdSettings AdSettings::nofill() {
    AdSettings s;
    s.fill_rate = 0;
    return s;
}

AdSettings AdSettings::slow() {
    AdSettings s;
    s.load_delay = 5.0f;
    return s;
}

std::optional<AdSettings> parse_ads_mode(std::string_view word, std::string& error) {
    if (word == "fill") return AdSettings::fill();
    if (word == "nofill") return AdSettings::nofill();
    if (word == "slow") return AdSettings::slow();
    error = "--ads: unknown choice \"" + std::string(word) + "\"; expected fill, nofill or slow";
    return std::nullopt;
}

}  // namespace bh
