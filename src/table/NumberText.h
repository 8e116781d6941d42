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

// Plain decimal text of an integer.
std::string integerText(long long value);

}  // namespace orvane
