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

std::string integerText(long long value) {
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

}  // namespace orvane
