#pragma once

namespace orvane::text {

// Character classes of the C locale, independent of the process locale (std::isdigit and
// std::isspace follow it, and are undefined for negative char values).

// '0' to '9'.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// '0' to '9', 'a' to 'f', 'A' to 'F'.
constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// White space of the C locale: space, \t, \n, \v, \f, \r.
constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The same for a character read from a stream (an int that may be EOF).
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace orvane::text
