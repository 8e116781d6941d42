#include "CellNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "text/Ascii.h"

namespace orvane {

namespace {

using text::isDigit;

bool consume(std::string_view& s, std::string_view token) {
    if (!token.empty() && s.substr(0, token.size()) == token) {
        s.remove_prefix(token.size());
        return true;
    }
    return false;
}

// Longest numeric text we convert; the number text of a double is at most 22 characters.
constexpr std::size_t kMaxPlain = 400;

// True when the double that `plain` converted to gives back the same significant digits, i.e.
// the text loses nothing as a number.
bool survivesRoundTrip(double value, std::string_view mantissa) {
    // The text's significant digits: no leading zeros, no trailing zeros.
    std::string textDigits;
    for (char c : mantissa) {
        if (isDigit(c) && !(textDigits.empty() && c == '0')) textDigits += c;
    }
    while (!textDigits.empty() && textDigits.back() == '0') textDigits.pop_back();

    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    if (ec != std::errc{}) return false;
    std::string valueDigits;
    for (const char* p = buf; p != end && *p != 'e'; ++p) {
        if (isDigit(*p)) valueDigits += *p;
    }
    while (!valueDigits.empty() && valueDigits.back() == '0') valueDigits.pop_back();
    return valueDigits == textDigits;
}

}  // namespace

std::optional<double> cellNumber(std::string_view text, const RegionalFormat& format) {
    if (text.empty() || text.size() > kMaxPlain) return std::nullopt;
    // Fast rejection of ordinary words: a number starts with a digit or a minus sign.
    const char first = text.front();
    if (!isDigit(first) && first != '-' &&
        (format.negativeSign.empty() || first != format.negativeSign.front())) {
        return std::nullopt;
    }

    char plain[kMaxPlain + 8];
    std::size_t n = 0;
    std::string_view s = text;
    if (consume(s, "-") || consume(s, format.negativeSign)) plain[n++] = '-';

    // Integer part: "0" or digits without a leading zero.
    const std::size_t intStart = n;
    while (!s.empty() && isDigit(s.front())) {
        plain[n++] = s.front();
        s.remove_prefix(1);
    }
    const std::size_t intDigits = n - intStart;
    if (intDigits == 0 || (intDigits > 1 && plain[intStart] == '0')) return std::nullopt;

    // Fraction: the invariant point or the table's decimal separator, then at least one digit.
    if (consume(s, ".") || consume(s, format.decimalSeparator)) {
        plain[n++] = '.';
        const std::size_t fracStart = n;
        while (!s.empty() && isDigit(s.front())) {
            plain[n++] = s.front();
            s.remove_prefix(1);
        }
        if (n == fracStart) return std::nullopt;
    }
    const std::size_t mantissaEnd = n;

    // Exponent: E, a sign (the regional minus sign counts as "-"), at least one digit.
    if (!s.empty() && (s.front() == 'E' || s.front() == 'e')) {
        s.remove_prefix(1);
        plain[n++] = 'e';
        if (consume(s, "-") || consume(s, format.negativeSign)) {
            plain[n++] = '-';
        } else {
            consume(s, "+");
        }
        const std::size_t expStart = n;
        while (!s.empty() && isDigit(s.front())) {
            plain[n++] = s.front();
            s.remove_prefix(1);
        }
        if (n == expStart) return std::nullopt;
    }
    if (!s.empty()) return std::nullopt;

    double value = 0.0;
    auto [ptr, ec] = std::from_chars(plain, plain + n, value);
    if (ec != std::errc{} || ptr != plain + n || !std::isfinite(value)) return std::nullopt;

    // Up to 15 significant digits always survive a double; only longer digit strings are
    // checked (an upper bound: leading zeros of the fraction and trailing zeros count here).
    const std::size_t digits =
        mantissaEnd - intStart - (mantissaEnd > intStart + intDigits ? 1 : 0);
    if (digits > 15 &&
        !survivesRoundTrip(value, std::string_view(plain + intStart, mantissaEnd - intStart))) {
        return std::nullopt;
    }
    return value;
}

bool isPlainNumberText(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p != end && *p == '-') ++p;
    const char* const digits = p;
    while (p != end && isDigit(*p)) ++p;
    const std::size_t whole = static_cast<std::size_t>(p - digits);
    if (whole == 0 || (whole > 1 && *digits == '0')) return false;
    std::size_t count = whole;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        while (p != end && isDigit(*p)) ++p;
        if (p == fraction) return false;
        count += static_cast<std::size_t>(p - fraction);
    }
    return p == end && count <= 15;
}

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool digitsAt(std::string_view text, std::size_t at, std::size_t n, unsigned& value) {
    if (at + n > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<double> isoDateTimeSerial(std::string_view text) {
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!digitsAt(text, 0, 4, y) || text[4] != '-' || !digitsAt(text, 5, 2, mo) || text[7] != '-' ||
        !digitsAt(text, 8, 2, d)) {
        return std::nullopt;
    }
    if (text.size() == 19 &&
        (text[10] != 'T' || !digitsAt(text, 11, 2, h) || text[13] != ':' ||
         !digitsAt(text, 14, 2, mi) || text[16] != ':' || !digitsAt(text, 17, 2, s))) {
        return std::nullopt;
    }
    static constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] ||
        (mo == 2 && d == 29 && !leap) || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    // 1899-12-30 is day 0; the serials before 1900-03-01 count a 29 February 1900 that never was.
    if (y == 1900 && mo < 3) return std::nullopt;
    const long long days = daysFromCivil(y, mo, d) - daysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

}  // namespace orvane
