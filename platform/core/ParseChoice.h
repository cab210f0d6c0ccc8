#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace bh {

/// The value for `word` among a command-line option's named choices; for any other word, a failure
/// that names the option, the word and the choices, e.g.
/// `--store: unknown choice "fails"; expected ok, fail or slow`.
/// "a", "a or b", "a, b or c": the choices an error offers.
template <class Range>
std::string or_list(const Range& words) {
    std::string out;
    size_t i = 0, n = std::size(words);
    for (const auto& w : words) {
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += std::string_view(w);
        ++i;
    }
    return out;
}

template <class T>
Result<T> parse_choice(std::string_view option, std::string_view word,
                       std::initializer_list<std::pair<std::string_view, T (*)()>> choices) {
    for (auto& [name, make] : choices)
        if (name == word) return make();
    std::vector<std::string_view> names;
    for (auto& choice : choices) names.push_back(choice.first);
    return fail(std::string(option) + ": unknown choice \"" + std::string(word) + "\"; expected " +
                or_list(names));
}

}  // namespace bh
