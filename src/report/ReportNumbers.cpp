#include "ReportNumbers.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "text/Ascii.h"
#include "text/NumberScan.h"

namespace orvane {

namespace {

using text::isDigit;
using text::isHexDigit;

const char* skipSpace(const char* p, const char* end) {
    while (p < end && text::isSpace(*p)) ++p;
    return p;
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
        const std::string_view matchedText(p, static_cast<std::size_t>(r.ptr - p));
        if (!text::isUnderflow(matchedText, format == std::chars_format::hex)) {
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
