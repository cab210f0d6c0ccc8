#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Result.h"

namespace bh {

/// The value for `word` among a command-line option's named choices; for any other word, a failure
/// that names the option, the word and the choices, e.g.
/// `--store: unknown choice "fails"; expected ok, fail or slow`.
template <class T>
Result<T> parse_choice(std::string_view option, std::string_view word,
                       std::initializer_list<std::pair<std::string_view, T (*)()>> choices) {
    for (auto& [name, make] : choices)
        if (name == word) return make();
    std::string error = std::string(option) + ": unknown choice \"" + std::string(word) + "\"; expected ";
    size_t i = 0;
    for (auto& choice : choices) {
        if (i > 0) error += i + 1 == choices.size() ? " or " : ", ";
        error += choice.first;
        ++i;
    }
    return fail(std::move(error));
}

}  // namespace bh
