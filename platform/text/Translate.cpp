/*
 * Chooses the player's language and supplies text in it. The environment's wishes are narrowed to
 * a known language, load_catalogue reads that language's file, and use_catalogue puts the result
 * into the one state shared by the whole program; the caller must link these steps. After that tr
 * looks messages up there, and format_text fills values into a pattern without touching that
 * state.
 */
#include "platform/text/Translate.h"

#include <algorithm>
#include <cctype>

namespace bh {

namespace {

struct InUse {
    std::string language = "en";
    Catalogue catalogue;
};

// Built on first use, so tr works even while other static objects are being initialised.
InUse& in_use() {
    static InUse state;
    return state;
}

// "ko_KR.UTF-8@euro" -> "ko"; lower case, letters only.
std::string language_part(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of("_.@"));
    std::string out;
    for (char c : locale) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Compares exactly, so `known` must hold lower-case names to match what language_part yields.
bool is_known(std::string_view language, std::span<const std::string_view> known) {
    return std::find(known.begin(), known.end(), language) != known.end();
}

}  // namespace

std::string tr(std::string_view id) {
    const std::string* text = in_use().catalogue.find(id);
    return text ? *text : std::string(id);
}

std::string format_text(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t end = pattern.find('}', i);
            if (end != std::string_view::npos && end > i + 1) {
                std::string_view digits = pattern.substr(i + 1, end - i - 1);
                // At most two digits count as an index, which also keeps stoul from overflowing;
                // `{100}` stays as written.
                if (digits.find_first_not_of("0123456789") == std::string_view::npos && digits.size() < 3) {
                    const size_t n = std::stoul(std::string(digits));
                    if (n < args.size()) {
                        out += *(args.begin() + n);
                        // Jumps to the closing brace. The inserted argument is never scanned, so a
                        // name containing `{0}` appears literally.
                        i = end;
                        continue;
                    }
                }
            }
        }
        // Reached for plain characters and for a brace that starts no usable placeholder: with one
        // argument, `{1}` is copied unchanged.
        out += pattern[i];
    }
    return out;
}

const std::string& current_language() {
    return in_use().language;
}

void use_catalogue(std::string language, Catalogue catalogue) {
    // Language and catalogue change together; a reference from current_language then shows the new
    // name.
    in_use() = {std::move(language), std::move(catalogue)};
}

Result<Catalogue> load_catalogue(const std::filesystem::path& folder, std::string_view language,
                                 std::span<const std::string_view> known, std::string_view domain) {
    if (!is_known(language, known))
        return fail("no catalogue for the language \"" + std::string(language) + "\"");
    return Catalogue::read(folder / std::string(language) / "LC_MESSAGES" / (std::string(domain) + ".mo"));
}

std::string language_from_environment(std::span<const std::string_view> known,
                                      const std::function<const char*(const char*)>& getenv) {
    const std::string fallback(known.empty() ? "en" : known.front());
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? v : "";
    };
    // LANGUAGE is a list of preferences; an entry the game does not speak is skipped. Unlike
    // gettext we heed it under the plain C locale too: the game draws UTF-8 whatever the terminal's
    // character set, so a player who names a language gets it.
    std::string_view list = value("LANGUAGE");
    // With en and ko known, `fr:ko_KR:en` skips fr and returns ko. Empty entries match nothing
    // unless `known` lists an empty name.
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string lang = language_part(list.substr(0, colon));
        if (is_known(lang, known)) return lang;
        list = colon == std::string_view::npos ? "" : list.substr(colon + 1);
    }
    std::string_view locale;
    // The first non-empty variable decides, even if its language is unknown: LC_ALL=C with
    // LANG=ko_KR gives the fallback when c is not in `known`.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!(locale = value(name)).empty()) break;
    const std::string lang = language_part(locale);
    return is_known(lang, known) ? lang : fallback;
}

}  // namespace bh
