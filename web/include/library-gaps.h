#pragma once

// The C++ library of Debian's emscripten lacks three things of C++20 the
// game uses: std::bit_cast, std::to_chars of a double and std::from_chars of
// a float or a double. Every source of the browser's build is compiled with
// this header first; the library's own take over where it has them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
// The shortest text that reads back as the same double.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value || std::isnan(value)) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

// A number in the fixed or scientific form, with no leading space or plus
// sign, and no hexadecimal: only the characters such a number has are read.
template <class Number>
from_chars_result from_chars_floating(const char* first, const char* last, Number& value) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    std::string text(first, last);
    text = text.substr(0, text.find_first_not_of("0123456789.-+eEinfatyINFATY"));
    char* end = nullptr;
    const Number read =
        sizeof(Number) == sizeof(float) ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (std::isinf(read) && text.find_first_of("iI") == std::string::npos)
        return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return from_chars_floating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return from_chars_floating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    return from_chars_floating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
    return from_chars_floating(first, last, value);
}
#endif

}  // namespace std
