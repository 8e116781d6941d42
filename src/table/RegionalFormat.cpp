/*
 * Writes numbers as text in a user's separators, signs and symbols, and reads them back, without
 * the process locale. Output starts as the plain text of appendNumberText and then has the
 * format's separator and sign put in. Input goes the opposite way: the parsers rewrite what was
 * typed into a plain text with "-" and ".", dropping group separators once their positions are
 * checked, and from_chars converts that. Both parsers must use up the whole trimmed text and
 * return no value when anything is left over.
 */
#include "RegionalFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "text/Ascii.h"
#include "text/NumberScan.h"

namespace orvane {

namespace {

using text::isDigit;
using text::isSpace;

std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// An empty token never matches. It would otherwise count as found at every position, and a format
// with an empty positiveSign would skip the fallback to a plain "+".
bool consume(std::string_view& s, std::string_view token) {
    if (!token.empty() && s.substr(0, token.size()) == token) {
        s.remove_prefix(token.size());
        return true;
    }
    return false;
}

}  // namespace

RegionalFormat RegionalFormat::invariant() { return RegionalFormat{}; }

// Both separators change together: with the comma left as group separator too, the parsers would
// turn grouping off.
RegionalFormat RegionalFormat::decimalComma() {
    RegionalFormat f;
    f.decimalSeparator = ",";
    f.groupSeparator = ".";
    return f;
}

// NaN and the infinities are handled first because appendNumberText writes them with fixed words
// that ignore this format's symbols.
void RegionalFormat::appendNumber(std::string& out, double value) const {
    if (std::isnan(value)) {
        out += nanSymbol;
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? positiveInfinitySymbol : negativeInfinitySymbol;
        return;
    }
    // The plain number text goes straight into `out`; only another separator or sign makes
    // it be copied out and put back with them.
    const std::size_t start = out.size();
    appendNumberText(out, value);
    localizeNumberText(out, start);
}

// Rewrites the tail through a copy because a separator or sign may be longer than the one
// character it replaces, so writing in place could overrun text not yet read. `start` must not
// exceed out.size(), or the subtraction for the length wraps around.
void RegionalFormat::localizeNumberText(std::string& out, std::size_t start) const {
    if (decimalSeparator == "." && negativeSign == "-") return;
    // A number text is at most 24 characters.
    std::array<char, 32> plain{};
    const std::size_t length = std::min(plain.size(), out.size() - start);
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(start), length, plain.begin());
    out.resize(start);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = plain[i];
        if (c == '.')
            out += decimalSeparator;
        else if (c == '-')
            out += negativeSign;
        else
            out += c;
    }
}

std::string RegionalFormat::formatNumber(double value) const {
    std::string s;
    appendNumber(s, value);
    return s;
}

std::optional<double> RegionalFormat::parseDouble(std::string_view text) const {
    std::string_view s = trimSpace(text);
    if (s.empty()) return std::nullopt;
    // The symbols are compared exactly, letter case included, and before a sign is taken off,
    // since the negative infinity symbol may itself begin with one.
    if (s == nanSymbol) return std::numeric_limits<double>::quiet_NaN();
    if (s == positiveInfinitySymbol) return std::numeric_limits<double>::infinity();
    if (s == negativeInfinitySymbol) return -std::numeric_limits<double>::infinity();

    // Build a plain "C" number text and convert it with from_chars (locale independent).
    std::string plain;
    // A plain "-" or "+" is accepted beside the format's own signs. A plus is dropped, not copied,
    // because from_chars takes no leading "+". Only one sign is removed, so "--5" fails later for
    // want of a digit.
    if (consume(s, negativeSign) || (negativeSign != "-" && consume(s, "-"))) {
        plain += '-';
    } else if (!consume(s, positiveSign)) {
        consume(s, "+");
    }
    // `plain` holds something here only after a minus, so this takes a negative sign followed by
    // the positive symbol, even where negativeInfinitySymbol is spelled differently.
    if (s == positiveInfinitySymbol && !plain.empty()) {
        return -std::numeric_limits<double>::infinity();
    }

    bool anyDigit = false;
    // Integer part: digits, and group separators only where they group whole thousands: a first
    // group of 1 to 3 digits without a leading 0, then groups of exactly 3 digits. Anything else
    // ("0.3" or "1.23" under a decimal comma) is a typing of the other decimal separator, never a
    // number to guess.
    const bool grouping = !groupSeparator.empty() && groupSeparator != decimalSeparator;
    std::size_t groupDigits = 0;  // digits since the start or the last group separator
    bool grouped = false;
    bool leadingZero = false;
    while (!s.empty()) {
        if (isDigit(s.front())) {
            if (!anyDigit) leadingZero = s.front() == '0';
            plain += s.front();
            s.remove_prefix(1);
            anyDigit = true;
            ++groupDigits;
        } else if (anyDigit && grouping && s.substr(0, groupSeparator.size()) == groupSeparator) {
            // Under a decimal comma, "1.234.567" meets its points with 1 and then 3 digits counted
            // and passes; "1234.567" stops here with 4, and "0.300" because of its leading zero.
            if (grouped ? groupDigits != 3 : (groupDigits > 3 || leadingZero)) {
                return std::nullopt;
            }
            s.remove_prefix(groupSeparator.size());
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // No separator follows the last group, so its length is checked here: "1.23" arrives with 2
    // digits and is refused.
    if (grouped && groupDigits != 3) return std::nullopt;
    if (consume(s, decimalSeparator)) {
        plain += '.';
        while (!s.empty() && isDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            anyDigit = true;
        }
    }
    // Digits may be missing on one side of the decimal separator but not on both: ",5" passes, ","
    // alone does not.
    if (!anyDigit) return std::nullopt;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        plain += 'e';
        s.remove_prefix(1);
        if (consume(s, negativeSign) || consume(s, "-")) {
            plain += '-';
        } else if (!consume(s, positiveSign)) {
            consume(s, "+");
        }
        bool expDigit = false;
        while (!s.empty() && isDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            expDigit = true;
        }
        if (!expDigit) return std::nullopt;
    }
    if (!s.empty()) return std::nullopt;

    double value = 0.0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports underflow as out of range too; only overflow is an error.
        const bool negative = plain.front() == '-';
        // isUnderflow expects a text without sign, so the minus is cut off for it and returns as
        // the sign of the zero: "-1e-400" gives -0.0, while "1e400" gives no value.
        return text::isUnderflow(std::string_view(plain).substr(negative ? 1 : 0), false)
                   ? std::optional<double>(plain.front() == '-' ? -0.0 : 0.0)
                   : std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> RegionalFormat::parseInt32(std::string_view text) const {
    std::string_view s = trimSpace(text);
    bool negative = false;
    if (consume(s, negativeSign) || (negativeSign != "-" && consume(s, "-"))) {
        negative = true;
    } else if (!consume(s, positiveSign)) {
        consume(s, "+");
    }
    // Must come before leadingZero, which reads s.front().
    if (s.empty()) return std::nullopt;
    // Digits, and group separators only where they group whole thousands, as for parseDouble.
    std::string plain = negative ? "-" : "";
    const bool grouping = !groupSeparator.empty() && groupSeparator != decimalSeparator;
    std::size_t groupDigits = 0;
    bool grouped = false;
    // A leading zero only rules out grouping: "007" still reads as 7, but "0.123" under a decimal
    // comma is refused.
    const bool leadingZero = isDigit(s.front()) && s.front() == '0';
    while (!s.empty()) {
        if (isDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            ++groupDigits;
        } else if (grouping && groupDigits > 0 &&
                   s.substr(0, groupSeparator.size()) == groupSeparator) {
            if (grouped ? groupDigits != 3 : (groupDigits > 3 || leadingZero)) return std::nullopt;
            s.remove_prefix(groupSeparator.size());
            grouped = true;
            groupDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    // Zero digits here means the text ended in a group separator, as in "1.000.".
    if (groupDigits == 0 || (grouped && groupDigits != 3)) return std::nullopt;
    std::int32_t value = 0;
    // The minus is part of the converted text, so the range check covers both ends: "-2147483648"
    // fits, "2147483648" does not.
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::string RegionalFormat::decimalSeparatorNote() const {
    std::string name;
    if (decimalSeparator == ",")
        name = "a comma";
    else if (decimalSeparator == ".")
        name = "a point";
    else
        name = "\"" + decimalSeparator + "\"";
    return "This computer uses " + name + " as decimal separator, as in \"" + decimalText("0.5") +
           "\".";
}

// Only points are replaced; a sign or comma in `pointText` is copied unchanged.
std::string RegionalFormat::decimalText(std::string_view pointText) const {
    std::string out;
    for (char c : pointText) {
        if (c == '.')
            out += decimalSeparator;
        else
            out += c;
    }
    return out;
}

}  // namespace orvane
