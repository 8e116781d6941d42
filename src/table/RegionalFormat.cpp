#include "RegionalFormat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

#include "NumberText.h"

namespace orvane {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool consume(std::string_view& s, std::string_view token) {
    if (!token.empty() && s.substr(0, token.size()) == token) {
        s.remove_prefix(token.size());
        return true;
    }
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For a plain number text that from_chars found out of range: true when it is too small
// (rounds to zero) rather than too large. Compares the decimal magnitude of the first
// significant digit plus the exponent with zero; the range of double is far from it either way.
bool isUnderflow(std::string_view plain) {
    long long magnitude = 0;
    bool seenPoint = false, seenSignificant = false;
    std::size_t i = 0;
    if (i < plain.size() && plain[i] == '-') ++i;
    for (; i < plain.size() && plain[i] != 'e'; ++i) {
        char c = plain[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenSignificant) {
            if (c != '0') {
                seenSignificant = true;
                if (!seenPoint) magnitude = 1;
            } else if (seenPoint) {
                --magnitude;
            }
        } else if (!seenPoint) {
            ++magnitude;
        }
    }
    long long exponent = 0;
    if (i < plain.size()) {
        std::string_view e = plain.substr(i + 1);
        bool neg = !e.empty() && e.front() == '-';
        if (neg) e.remove_prefix(1);
        for (char c : e) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 1000000) break;
        }
        if (neg) exponent = -exponent;
    }
    return magnitude + exponent <= 0;
}

}  // namespace

RegionalFormat RegionalFormat::invariant() { return RegionalFormat{}; }

RegionalFormat RegionalFormat::decimalComma() {
    RegionalFormat f;
    f.decimalSeparator = ",";
    f.groupSeparator = ".";
    return f;
}

void RegionalFormat::appendNumber(std::string& out, double value) const {
    if (std::isnan(value)) {
        out += nanSymbol;
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? positiveInfinitySymbol : negativeInfinitySymbol;
        return;
    }
    std::string text = numberText(value);
    for (char c : text) {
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
    if (s == nanSymbol) return std::numeric_limits<double>::quiet_NaN();
    if (s == positiveInfinitySymbol) return std::numeric_limits<double>::infinity();
    if (s == negativeInfinitySymbol) return -std::numeric_limits<double>::infinity();

    // Build a plain "C" number text and convert it with from_chars (locale independent).
    std::string plain;
    if (consume(s, negativeSign) || (negativeSign != "-" && consume(s, "-"))) {
        plain += '-';
    } else if (!consume(s, positiveSign)) {
        consume(s, "+");
    }
    if (s == positiveInfinitySymbol && !plain.empty()) {
        return -std::numeric_limits<double>::infinity();
    }

    bool anyDigit = false;
    // Integer part: digits, group separators anywhere (not first).
    while (!s.empty()) {
        if (isDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            anyDigit = true;
        } else if (anyDigit && !groupSeparator.empty() && groupSeparator != decimalSeparator &&
                   consume(s, groupSeparator)) {
            continue;
        } else {
            break;
        }
    }
    if (consume(s, decimalSeparator)) {
        plain += '.';
        while (!s.empty() && isDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            anyDigit = true;
        }
    }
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
        return isUnderflow(plain) ? std::optional<double>(plain.front() == '-' ? -0.0 : 0.0)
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
    if (s.empty()) return std::nullopt;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
    }
    std::string plain = negative ? "-" : "";
    plain.append(s);
    std::int32_t value = 0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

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
