/*
 * Settles which language the texts use, from the argument or else the environment, and makes its
 * catalogue the current one.
 */
#include "app/Language.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/text/Translate.h"

namespace app {

bh::Status choose_language(const std::string& language) {
    const std::string lang = language.empty() ? bh::language_from_environment(
                                                    kLanguages, [](const char* n) { return std::getenv(n); })
                                              : language;
    // The message ids are already in this language, so no catalogue file is read and none can
    // fail.
    if (lang == kLanguages[0]) {
        bh::use_catalogue(lang);
        return bh::ok();
    }
    auto catalogue = bh::load_catalogue(bh::shipped_catalogue_folder(), lang, kLanguages, "bowhold");
    if (!catalogue && language.empty()) {
        // Only the locale asked: say what is wrong with its catalogue and play on in English.
        bh::log_line(catalogue.error + "; the texts stay in English");
        bh::use_catalogue(std::string(kLanguages[0]));
        return bh::ok();
    }
    // A language named outright fails here before use_catalogue is called, so the texts in use
    // stay as they were.
    if (!catalogue) return bh::fail("--lang " + lang + ": " + catalogue.error);
    bh::use_catalogue(lang, std::move(*catalogue));
    return bh::ok();
}

}  // namespace app
