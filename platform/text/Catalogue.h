#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Result.h"

namespace bh {

/// One language's compiled message catalogue (the `.mo` files msgfmt writes), read by our own small
/// reader so that the browser build, whose C library has no catalogues of its own, reads the same
/// files as the desktop. Plural forms are not used by the game: a plural entry answers with its
/// first form.
class Catalogue {
  public:
    /// Reads a catalogue; a file that is not one, or whose tables point outside it, or whose
    /// translation drops or adds a `{0}`-style placeholder of its message, is refused with the
    /// file's path and what is wrong.
    static Result<Catalogue> read(const std::filesystem::path& file);
    /// Parses a catalogue from memory; `where` names it in errors.
    static Result<Catalogue> parse(std::string_view bytes, const std::string& where);

    /// The translation of `id`, or null when the catalogue has none (or an empty one).
    const std::string* find(std::string_view id) const;
    size_t size() const { return messages_.size(); }

  private:
    std::unordered_map<std::string, std::string> messages_;
};

/// The placeholders `{0}`, `{1}` … that `text` holds, in ascending order, once each.
std::string placeholders(std::string_view text);

}  // namespace bh
