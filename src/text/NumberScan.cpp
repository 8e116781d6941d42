/*
 * Tells whether a number text already found out of range is too small rather than too large, by
 * working out the power of its first significant digit. For a number within range the answer means
 * little, as "0.5" also gives true.
 */
#include "NumberScan.h"

#include "Ascii.h"

namespace orvane::text {

bool isUnderflow(std::string_view number, bool hex) {
    const char* p = number.data();
    const char* const last = p + number.size();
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
    // "0.001e-400" has two fraction zeros, so -3 and then -403: underflow. "123e400" gives 2 and
    // then 402.
    long long power = intDigits > 0 ? (intDigits - 1) * weight : -(fractionZeros + 1) * weight;
    if (p < last && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
        long long exponent = 0;
        for (; p < last && isDigit(*p); ++p) {
            // Further digits are skipped once the exponent reaches 10^12, so a very long one
            // cannot overflow.
            if (exponent < 1'000'000'000'000LL) exponent = exponent * 10 + (*p - '0');
        }
        power += negative ? -exponent : exponent;
    }
    return power < 0;
}

}  // namespace orvane::text
