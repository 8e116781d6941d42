#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvane {

namespace {

// Appends `value` in the layout of number text with the significant digits that
// std::to_chars gives in scientific form: `precision` digits after the first, or the fewest that
// read back as the same double when `precision` is negative.
void appendDecimalText(std::string& out, double value, int precision) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (value == 0.0) {
        out += '0';
        return;
    }

    std::array<char, 40> buf{};
    auto res = precision < 0 ? std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                             std::chars_format::scientific)
                             : std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                             std::chars_format::scientific, precision);
    std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    std::string_view mantissa = sci.substr(0, ePos);
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // Significant digits without the point, trailing zeros removed.
    std::array<char, 20> digits{};
    std::size_t nd = 0;
    for (char c : mantissa) {
        if (c != '.') digits[nd++] = c;
    }
    while (nd > 1 && digits[nd - 1] == '0') --nd;

    if (negative) out += '-';
    if (exponent >= -4 && exponent <= 14) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits.data(), nd);
        } else {
            std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            if (nd <= intDigits) {
                out.append(digits.data(), nd);
                out.append(intDigits - nd, '0');
            } else {
                out.append(digits.data(), intDigits);
                out += '.';
                out.append(digits.data() + intDigits, nd - intDigits);
            }
        }
    } else {
        out += digits[0];
        if (nd > 1) {
            out += '.';
            out.append(digits.data() + 1, nd - 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int absExp = std::abs(exponent);
        if (absExp < 10) out += '0';
        std::array<char, 8> eb{};
        auto er = std::to_chars(eb.data(), eb.data() + eb.size(), absExp);
        out.append(eb.data(), er.ptr);
    }
}

}  // namespace

void appendNumberText(std::string& out, double value) {
    // 14 digits after the point: 15 significant digits, correctly rounded.
    appendDecimalText(out, value, 14);
}

std::string numberText(double value) {
    std::string s;
    appendNumberText(s, value);
    return s;
}

std::string roundTripText(double value) {
    std::string s;
    appendDecimalText(s, value, -1);
    return s;
}

// Why the rule of isOwnNumberText holds. Let T be a text it accepts and v the double nearest
// to T. T = "0" gives v = 0, written "0". Every other T is not zero, and its first significant
// digit has the decimal exponent e, 10^e <= |T| < 10^(e+1), with -4 <= e <= 14 (at most 15
// integer digits; after "0." at most three zeros) and at most 15 significant digits.
// numberText(v) is v correctly rounded to 15 significant digits, written in plain notation when
// the exponent of that lies in -4..14, without trailing zeros.
// - The rounding gives T back. Around T the decimals of at most 15 significant digits are
//   10^(e-14) apart, and 10^(e-15) below T when |T| = 10^e (the decade below has the finer
//   grid): half the gap to T's nearest neighbour is at least 5 * 10^(e-16) >= 5e-16 |T| when
//   |T| = 10^e, and at least 5 * 10^(e-15) > 5e-16 |T| otherwise. v lies within half the
//   spacing of doubles of T: |v - T| <= 2^-53 |v| < 1.2e-16 |T|. So T is the 15-digit decimal
//   nearest to v, and the rounded value has T's digits and T's exponent e, also when v lies
//   just below 10^e.
// - The writing gives T back: "-" exactly for v < 0, which T shows (v is not zero, and "-0" is
//   refused); e in -4..14 is plain notation, e + 1 integer digits when e >= 0 (T's trailing
//   integer zeros are written as padding), else "0." and -e - 1 zeros; the trailing zeros of the
//   15 digits are dropped, and T's fraction ends in a non-zero digit.
bool isOwnNumberText(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    if (p == end || *p < '0' || *p > '9') return false;
    std::size_t significant = 0;
    if (*p == '0') {
        ++p;
        if (p == end) return !negative;  // "0"; "-0" is written "0"
        if (*p != '.') return false;     // "007"
    } else {
        for (; p != end && *p >= '0' && *p <= '9'; ++p) ++significant;
        if (p == end) return significant <= 15;
        if (*p != '.') return false;
    }
    // The fraction: digits, not ending in "0"; after "0." at most three zeros lead.
    const char* const fraction = ++p;
    if (significant == 0) {
        while (p != end && *p == '0') ++p;
        if (p - fraction > 3) return false;
    }
    const char* const digits = p;
    while (p != end && *p >= '0' && *p <= '9') ++p;
    if (p != end || p == fraction || *(p - 1) == '0') return false;
    return significant + static_cast<std::size_t>(p - digits) <= 15;
}

std::string integerText(long long value) {
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

}  // namespace orvane
