/*
 * Writes and reads single numbers of a weights text through to_chars and from_chars, which ignore
 * the locale. The reader first collects one number's characters from the stream and converts them
 * only once their form is complete, so a failed read leaves the caller's value untouched.
 */
#include "nn/WeightsText.h"

#include <charconv>
#include <istream>
#include <string>
#include <system_error>

#include "text/Ascii.h"

namespace orvane {

void appendWeightNumber(std::string& out, double value) {
    // Six significant digits need at most 13 characters, as in "-1.23457e-308", so the conversion
    // fits.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    out.append(buf, res.ptr);
    out.push_back(' ');
}

namespace {

using text::isDigit;
using text::isSpace;

// Appends the digits at the front of the stream to `text`; returns how many there were.
std::size_t takeDigits(std::istream& in, std::string& text) {
    std::size_t n = 0;
    while (isDigit(in.peek())) {
        text.push_back(static_cast<char>(in.get()));
        ++n;
    }
    return n;
}

}  // namespace

NumberRead readWeightNumber(std::istream& in, double& value) {
    // peek() also gives end of file on a stream that has already failed, so without this check an
    // earlier bad number could come back as End.
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return in.eof() ? NumberRead::End : NumberRead::NotANumber;
    }
    while (isSpace(in.peek())) in.get();
    if (in.peek() == std::istream::traits_type::eof()) {
        in.setstate(std::ios::failbit);
        return NumberRead::End;
    }

    std::string text;
    const int sign = in.peek();
    if (sign == '+' || sign == '-') {
        in.get();
        if (sign == '-') text.push_back('-');
    }
    std::size_t digits = takeDigits(in, text);
    if (in.peek() == '.') {
        text.push_back(static_cast<char>(in.get()));
        digits += takeDigits(in, text);
    }
    // Digits count on both sides of the point: "5." and ".5" pass, "." alone does not.
    bool complete = digits > 0;
    if (complete && (in.peek() == 'e' || in.peek() == 'E')) {
        text.push_back(static_cast<char>(in.get()));
        if (in.peek() == '+' || in.peek() == '-') text.push_back(static_cast<char>(in.get()));
        complete = takeDigits(in, text) > 0;
    }

    double parsed = 0.0;
    if (complete) {
        const char* first = text.data();
        const char* last = first + text.size();
        const auto res = std::from_chars(first, last, parsed, std::chars_format::general);
        // An out-of-range number such as "1e999" fails here and counts as NotANumber.
        complete = res.ec == std::errc{} && res.ptr == last;
    }
    if (!complete) {
        in.setstate(std::ios::failbit);
        return NumberRead::NotANumber;
    }
    value = parsed;
    return NumberRead::Number;
}

}  // namespace orvane
