#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Numbers on the command line: always a point as decimal separator, whatever the locale.
namespace orvane::cli {

// A finite real number: optional sign, digits with an optional point and exponent ("1", "0.5",
// "-2.5e-3", ".5"). Nothing for anything else, "1,0", "nan" and "inf" included.
std::optional<double> parsePointNumber(std::string_view text);

// A whole number in [min, max]: optional sign and digits only.
std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min,
                                             std::int64_t max);

// A sensor list such as "0,2,5": non-negative indexes separated by commas (spaces around them
// allowed), returned ascending without repeats, as the window's ticked sensors are. Nothing
// for an empty list or an entry that is not such an index.
std::optional<std::vector<std::int32_t>> parseSensorList(std::string_view text);

// Error text for a CLI11 check, or empty when `text` parses.
std::string checkPointNumber(const std::string& text);
std::string checkSensorList(const std::string& text);

}  // namespace orvane::cli
