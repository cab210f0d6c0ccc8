// What the browser toolchain's C++ library (libc++ 13) lacks of C++20 and the game uses:
// std::bit_cast and std::from_chars for floating point. Included ahead of every file of the
// browser build only; the desktop build never sees it.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace bowhold_compat {
// from_chars' general format: an optional '-', digits with an optional point and exponent, or
// inf/nan; no blanks, no '+', no hexadecimal. strtod reads a superset of that and rounds
// correctly, so it reads what is left once the rest is refused.
template <class F, F (*Read)(const char*, char**)>
from_chars_result read_real(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digit_first = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word_first = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digit_first && !word_first) return {first, errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // reads as 0 followed by what is not a number, as from_chars does
        return {p + 1, errc{}};
    }
    char buf[128];
    const size_t n = static_cast<size_t>(last - first) < sizeof buf - 1 ? static_cast<size_t>(last - first)
                                                                        : sizeof buf - 1;
    memcpy(buf, first, n);
    buf[n] = 0;
    char* end = nullptr;
    errno = 0;
    const F v = Read(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc{}};
}
inline float read_float(const char* s, char** end) {
    return strtof(s, end);
}
inline double read_double(const char* s, char** end) {
    return strtod(s, end);
}
}  // namespace bowhold_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return bowhold_compat::read_real<float, bowhold_compat::read_float>(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return bowhold_compat::read_real<double, bowhold_compat::read_double>(first, last, value);
}

// The fixed format reads no exponent: the number ends where one would begin.
template <class F>
from_chars_result from_chars_fixed(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    while (p != last && ((*p >= '0' && *p <= '9') || *p == '.')) ++p;
    return from_chars(first, p, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value, chars_format fmt) {
    return fmt == chars_format::fixed ? from_chars_fixed(first, last, value) : from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
    return fmt == chars_format::fixed ? from_chars_fixed(first, last, value) : from_chars(first, last, value);
}

}  // namespace std
#endif
