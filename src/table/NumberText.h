#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The text written for a double into a table cell, independent of the process locale:
// rounded to 15 significant digits, trailing zeros dropped, plain notation for decimal
// exponents -4..14 and otherwise d.dddE+XX; "NaN", "Infinity", "-Infinity"; never "-0".
std::string numberText(double value);

// Appends numberText(value) to out (no temporary string; used on hot paths).
void appendNumberText(std::string& out, double value);

// Number text with as many significant digits as it takes to read back as the same double
// (at most 17; 0.1 stays "0.1"), in the same layout: for the scores that programs read back and
// compare, where 15 digits can land on the other side of a threshold.
std::string roundTripText(double value);

// Whether numberText gives back `text` itself for the double nearest to it (the double that
// every correct reading of the text gives): true for "0" and for a plain decimal of at most 15
// significant digits between 0.0001 and 999999999999999 in magnitude, written as numberText
// writes one: an optional "-" before a value that is not zero, "0" or digits without a leading
// zero, and optionally "." and digits that do not end in "0". False for "-0", "0.0", "007",
// "1.50", "1e3", "+1", " 1", "1234567890123456", "0.00001" (written "1E-05") and every other
// text. Lets a reading's own text stand for its number text without making that again.
bool isOwnNumberText(std::string_view text);

// Plain decimal text of an integer.
std::string integerText(long long value);

}  // namespace orvane
