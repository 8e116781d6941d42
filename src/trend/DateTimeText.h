#pragma once

#include <optional>
#include <string>
#include <string_view>

// The date and time of a run as the summary holds it, in seconds from 1970-01-01 00:00:00 of
// the device's own clock (no time zone: the reports carry none).
namespace orvane::trend {

// A report's Date and Time header texts: the date as DD/MM/YYYY, DD.MM.YYYY, DD-MM-YYYY,
// DD/MM/YY (2000 to 2099) or YYYY-MM-DD (one-digit days and months too), the time as HH:MM or
// HH:MM:SS; spaces around either are ignored. Nothing when either does not read or names no real
// day or time.
std::optional<double> reportDateTime(std::string_view date, std::string_view time);

// A date-time cell: an ISO text "YYYY-MM-DD HH:MM[:SS]" (or with T), or as a report writes it,
// "DD/MM/YYYY HH:MM:SS".
std::optional<double> dateTimeText(std::string_view text);

// A spreadsheet serial date (days since 1899-12-30, the fraction the time of day).
std::optional<double> serialDateTime(double serial);

// "2024-06-28T11:41:00", to the nearest second.
std::string isoDateTime(double seconds);

}  // namespace orvane::trend
