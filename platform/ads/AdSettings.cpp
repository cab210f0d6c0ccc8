/*
 * Builds each preset from the default settings, changing at most one field, and maps the
 * command-line word to the matching preset function, which the parser is given by address.
 */
#include "platform/ads/AdSettings.h"

#include "platform/core/ParseChoice.h"

namespace bh {

AdSettings AdSettings::fill() {
    return AdSettings{};
}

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

Result<AdSettings> parse_ads_mode(std::string_view word) {
    return parse_choice<AdSettings>(
        "--ads", word,
        {{"fill", &AdSettings::fill}, {"nofill", &AdSettings::nofill}, {"slow", &AdSettings::slow}});
}

}  // namespace bh
