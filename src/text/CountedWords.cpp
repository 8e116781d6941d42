/*
 * Builds the texts of counts for messages, with countText supplying the digits for the other two
 * functions.
 */
#include "text/CountedWords.h"

#include <charconv>

namespace orvane::text {

std::string countText(std::size_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::string(digits, end);
}

std::string countedWord(std::size_t n, std::string_view one, std::string_view many) {
    std::string text = countText(n);
    text += ' ';
    text += n == 1 ? one : many;
    return text;
}

std::string groupedCount(std::size_t n) {
    const std::string digits = countText(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: for "1048576" commas go before indexes 1 and 4. The
        // test for i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace orvane::text
