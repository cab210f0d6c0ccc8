#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/text/Catalogue.h"

namespace bh {

/// The player's text for the English `id` in the language in use: English is the message id, so
/// without a catalogue, or where the catalogue has no entry, the id itself.
std::string tr(std::string_view id);

/// Marks an English text for the catalogues where it is written down (a table of labels), for
/// `tr` to translate where it is shown.
constexpr const char* N_(const char* id) {
    return id;
}

/// `pattern` with each `{i}` replaced by `args[i]`: numbers, prices and names go into a translated
/// sentence only this way, so a language may put them where its grammar wants them.
std::string format_text(std::string_view pattern, std::initializer_list<std::string_view> args);

/// The language in use ("en" until `use_catalogue`).
const std::string& current_language();

/// Makes `catalogue` (of language `language`) the one `tr` reads; English needs none.
void use_catalogue(std::string language, Catalogue catalogue = {});

/// The catalogue of `language` in `folder`: `folder/<language>/LC_MESSAGES/<domain>.mo`, the
/// layout msgfmt and the install share. `language` must be one of the game's own (it is checked
/// against `known` first, so a name from the environment never turns into another path).
Result<Catalogue> load_catalogue(const std::filesystem::path& folder, std::string_view language,
                                 std::span<const std::string_view> known, std::string_view domain);

/// Where the game's compiled catalogues are: `share/bowhold/locale` beside the program's folder, in
/// the build tree as where it is installed.
std::filesystem::path shipped_catalogue_folder();

/// The language the locale variables ask for: LANGUAGE's list first (its first entry that is among
/// `known`), then the first set of LC_ALL, LC_MESSAGES and LANG.
/// "ko_KR.UTF-8" asks for "ko"; "C", "POSIX", unset or an unknown language give `known[0]`.
std::string language_from_environment(std::span<const std::string_view> known,
                                      const std::function<const char*(const char*)>& getenv);

}  // namespace bh
