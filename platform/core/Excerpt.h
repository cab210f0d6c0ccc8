#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bh {

/// At most `max_chars` characters of text that came from outside (a script, a table, a file), fit
/// to quote in a one-line error: valid UTF-8 stays as it is, control characters and bytes that are
/// not UTF-8 are written as \xNN, and a longer text ends in "...".
std::string excerpt(std::string_view text, size_t max_chars = 40);

/// The excerpt in double quotes.
std::string quoted_excerpt(std::string_view text, size_t max_chars = 40);

}  // namespace bh
