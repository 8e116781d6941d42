#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/Ascii.h"

namespace orvane {

// Outcome of reading a number from report text.
enum class NumberStatus {
    ok,
    noNumber,    // no number where one must start (std::invalid_argument in the reader)
    outOfRange,  // a number, but too large for its type (std::out_of_range in the reader)
};

// A base-10 integer of a report (header integers, data point ids), independent of the locale:
// leading white space (space, \t, \n, \v, \f, \r) is skipped, then an optional "+" or "-" and
// decimal digits; the text after the last digit is ignored ("10 sec" gives 10, "7.5" gives 7).
// `value` is set only when the status is ok.
NumberStatus parseReportInteger(std::string_view text, std::int32_t& value);

// A real number of a report (readings, humidity), independent of the locale: leading white space
// is skipped, then an optional sign and a decimal number with "." and an optional exponent, or
// inf / infinity / nan in any case, or a hexadecimal number after a "0x" prefix. Reading stops at
// the first character that cannot continue the number ("0,5" gives 0). A value too small for a
// double reads as zero of its sign; only a value too large is outOfRange.
// `value` is set only when the status is ok.
NumberStatus parseReportReal(std::string_view text, double& value);

// The fast path of parseReportReal for the common reading "[-]digits[.digits]" with at most 15
// digits and no exponent, at the very start of [p, end) (no white space skipped). Returns the
// position after the number, or nullptr when the text has another form (then parseReportReal
// decides). Gives the same double as parseReportReal whenever it returns a position. Inline:
// the table pass calls it for every reading.
inline const char* parsePlainDecimal(const char* p, const char* end, double& value) {
    // Powers of ten that a double holds exactly.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    p += negative;
    // More than 15 digits may wrap the mantissa; such a number is left to the full conversion.
    std::uint64_t mantissa = 0;
    const char* q = p;
    while (q < end && text::isDigit(*q)) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
    }
    const auto whole = q - p;
    std::ptrdiff_t fraction = 0;
    if (q < end && *q == '.') {
        const char* first = ++q;
        while (q < end && text::isDigit(*q)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
        }
        fraction = q - first;
    }
    if (whole + fraction == 0 || whole + fraction > 15) return nullptr;
    if (q < end && (*q == 'e' || *q == 'E' || *q == 'x' || *q == 'X')) {
        return nullptr;  // an exponent or a hexadecimal prefix: the full conversion reads those
    }
    // Both operands are exact (below 2^53 and a power of ten up to 10^15), so the one rounding of
    // the division is the correct one.
    const double v = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    value = negative ? -v : v;
    return q;
}

}  // namespace orvane
