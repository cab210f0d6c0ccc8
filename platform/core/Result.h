#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bh {

/// Why something failed: one sentence naming what went wrong and where (a path, an option, a
/// line), ready to show as it stands.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) {
    return {std::move(message)};
}

/// A value, or the reason there is none; nothing throws. The one way a step of the engine or the
/// game that can fail says so: no reason is handed back through an out-parameter. Test it as a
/// truth value, then take the value with * or ->, or the reason from `error`:
///
///     auto events = load_input_script(path);
///     if (!events) return report(events.error);
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;

    Result(T v) : value(std::move(v)) {}
    Result(Failure f) : error(std::move(f.message)) {}

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

/// The result of a step that yields nothing but success or a reason.
using Status = Result<std::monostate>;

inline Status ok() {
    return Status(std::monostate{});
}

}  // namespace bh
