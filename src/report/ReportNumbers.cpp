#include "ReportNumbers.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace orvane {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

const char* skipSpace(const char* p, const char* end) {
    while (p < end && isSpace(*p)) ++p;
    return p;
}

// Rough power of the first significant digit (of ten, or of two for hexadecimal) of the number
// text [p, last) that from_chars matched. Only its sign is used, to tell a value too small for a
// double from one too large after from_chars reported out of range; both lie hundreds of powers
// away from zero, so rounding in the estimate does not matter.
bool isUnderflow(const char* p, const char* last, bool hex) {
    const long long weight = hex ? 4 : 1;
    long long intDigits = 0;
    long long fractionZeros = 0;
    bool point = false;
    bool significant = false;
    for (; p < last; ++p) {
        const char c = *p;
        if (c == '.') {
            point = true;
            continue;
        }
        if (!(hex ? isHexDigit(c) : isDigit(c))) break;
        if (!point) {
            if (significant || c != '0') {
                significant = true;
                ++intDigits;
            }
        } else if (!significant) {
            if (c == '0') {
                ++fractionZeros;
            } else {
                significant = true;
            }
        }
    }
    long long power = intDigits > 0 ? (intDigits - 1) * weight : -(fractionZeros + 1) * weight;
    if (p < last && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
        long long exponent = 0;
        for (; p < last && isDigit(*p); ++p) {
            if (exponent < 1'000'000'000'000LL) exponent = exponent * 10 + (*p - '0');
        }
        power += negative ? -exponent : exponent;
    }
    return power < 0;
}

// from_chars over [p, end) in the given format; for out-of-range results tells underflow
// (read as 0) from overflow.
NumberStatus convertReal(const char* p, const char* end, std::chars_format format, double& out,
                         bool& matched) {
    double v = 0.0;
    const auto r = std::from_chars(p, end, v, format);
    matched = r.ec != std::errc::invalid_argument;
    if (r.ec == std::errc::invalid_argument) return NumberStatus::noNumber;
    if (r.ec == std::errc::result_out_of_range) {
        if (!isUnderflow(p, r.ptr, format == std::chars_format::hex)) {
            return NumberStatus::outOfRange;
        }
        v = 0.0;
    }
    out = v;
    return NumberStatus::ok;
}

}  // namespace

NumberStatus parseReportInteger(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const char* p = skipSpace(text.data(), end);
    // from_chars reads a "-" itself but no "+"; a second sign after the first is no number.
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
        if (*start == '+') start = p;
    }
    if (p == end || !isDigit(*p)) return NumberStatus::noNumber;
    std::int32_t v = 0;
    const auto r = std::from_chars(start, end, v, 10);
    if (r.ec == std::errc::result_out_of_range) return NumberStatus::outOfRange;
    if (r.ec != std::errc()) return NumberStatus::noNumber;
    value = v;
    return NumberStatus::ok;
}

NumberStatus parseReportReal(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const char* p = skipSpace(text.data(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // from_chars would accept a "-" here, which after a sign is no number.
    if (p == end || *p == '-' || *p == '+') return NumberStatus::noNumber;

    double v = 0.0;
    if (parsePlainDecimal(p, end, v)) {
        value = negative ? -v : v;
        return NumberStatus::ok;
    }
    bool matched = false;
    NumberStatus status = NumberStatus::noNumber;
    // "0x" counts as a prefix only when hexadecimal digits follow it; otherwise the number is
    // the "0" before the "x" (and "0xinf" is 0, not infinity).
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (isHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && isHexDigit(p[3])))) {
        status = convertReal(p + 2, end, std::chars_format::hex, v, matched);
    }
    if (!matched) status = convertReal(p, end, std::chars_format::general, v, matched);
    if (status != NumberStatus::ok) return status;
    value = negative ? -v : v;
    return NumberStatus::ok;
}

}  // namespace orvane
