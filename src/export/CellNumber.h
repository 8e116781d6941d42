#pragma once

#include <optional>
#include <string_view>

#include "table/RegionalFormat.h"

namespace orvane {

// The number that a cell text stands for, when the text is a number as the system writes one:
// the number text of a double (point as decimal separator: "4.5", "-1", "1E-05",
// "1.23456789012346E+17"), or a number that a table formatted with `format` ("45,2" with a decimal
// comma). Nothing for every other text: NaN and infinity symbols, empty text, white space, a
// leading "+", leading zeros ("007"), group separators, a value outside the double range, and
// digit strings that a double cannot hold exactly (more than 15 significant digits that do not
// survive the round trip), so that no text loses a digit by being stored as a number.
// Independent of the process locale.
std::optional<double> cellNumber(std::string_view text, const RegionalFormat& format);

// Whether `text` is a plain decimal: an optional "-", "0" or digits without a leading zero, and
// optionally "." and at least one digit, with at most 15 digits in all and no exponent. Such a
// text is a number for cellNumber under every format (never out of range, never checked for the
// round trip) and already in the form a workbook stores a number in; a cheap test for the
// common cell that spares the conversion.
bool isPlainNumberText(std::string_view text);

// The date serial of an ISO 8601 date-time "YYYY-MM-DDTHH:MM:SS" (or "YYYY-MM-DD"): days since
// 1899-12-30, the time of day as the fraction, as spreadsheet programs count dates from 1900-03-01
// on. Nothing for any other text, an invalid date, or a date before 1900-03-01.
std::optional<double> isoDateTimeSerial(std::string_view text);

}  // namespace orvane
