/*
 * Turns command-line text into numbers and sorted index lists, and words the refusal when text
 * does not parse. Parsing rests on std::from_chars, which ignores the locale and reports where it
 * stopped, so a value counts when the whole text was consumed. The check functions call the
 * matching parse function first and return an empty string when it succeeds, so a check and its
 * parser accept the same texts.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/Ascii.h"
#include "text/NumberScan.h"

namespace orvane::cli {

namespace {

// The result is a view into the caller's characters, so it must not outlive them. Text of nothing
// but spaces and tabs comes back empty.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

using text::isDigit;

}  // namespace

std::optional<double> parsePointNumber(std::string_view text) {
    // from_chars takes a leading minus but no plus, so one plus is dropped here; "++5" is still
    // refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars would take "inf", "nan" and hexadecimal forms: only digits, point, exponent.
    for (char c : text) {
        if (!isDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return std::nullopt;
        }
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The filter above looks at single characters, so "1-2" and "1e" pass it. from_chars then
    // stops after the 1, and the comparison with the end of the text refuses them.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 64 bits leaves value at 0, which may well lie between min and max, so ec has
    // to be tested beside the range.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<std::int32_t>> parseSensorList(std::string_view text) {
    std::vector<std::int32_t> list;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a further comma, substr(0, npos) takes all that remains. An empty entry, as in
        // "1,,2" or after the comma of "1,", fails to parse and refuses the whole list. The upper
        // limit is what lets the cast below keep the value.
        std::optional<std::int64_t> index = parseWholeNumber(
            trimSpaces(text.substr(0, comma)), 0, std::numeric_limits<std::int32_t>::max());
        if (!index) return std::nullopt;
        list.push_back(static_cast<std::int32_t>(*index));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    std::sort(list.begin(), list.end());
    // unique drops only equal neighbours, so the sort must come first: "5, 2,5" is read as 5,2,5,
    // sorted to 2,5,5 and returned as 2,5.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::string checkPointNumber(const std::string& text) {
    if (parsePointNumber(text)) return {};
    if (text.find(',') != std::string::npos) {
        return "\"" + text + "\" is not a number: write numbers with a point (1.5, not 1,5)";
    }
    // Parsed a second time because parsePointNumber does not tell why it refused; the plus is
    // dropped in the same way.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool onlyNumberCharacters =
        digits.find_first_not_of("0123456789.+-eE") == std::string_view::npos;
    // from_chars gives result_out_of_range both for 1e400 and for 1e-400, so isUnderflow has to
    // tell them apart from the digits, without their minus. Text with a tail, such as "1e400x",
    // goes to the general message. Empty text gives a different error code, so front() has a
    // character to read.
    if (ec == std::errc::result_out_of_range && end == digits.data() + digits.size() &&
        onlyNumberCharacters) {
        if (orvane::text::isUnderflow(digits.front() == '-' ? digits.substr(1) : digits, false)) {
            return "\"" + text + "\" is too small: its size is below the smallest number held " +
                   "(about 2.2e-308; write 0 for zero)";
        }
        return "\"" + text + "\" is too large: the largest number held is about 1.8e308";
    }
    return "\"" + text + "\" is not a finite number";
}

std::string checkSensorList(const std::string& text) {
    if (parseSensorList(text)) return {};
    return "\"" + text +
           "\" is not a sensor list: sensor indexes from 0, separated by commas "
           "(for example 0,2,5)";
}

}  // namespace orvane::cli
