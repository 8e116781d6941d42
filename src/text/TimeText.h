#pragma once

#include <string>

namespace orvane::text {

// The current time in UTC as ISO 8601 text to the second, "2026-05-04T13:02:11Z"; the same
// whatever the locale or the time zone.
std::string utcTimestamp();

}  // namespace orvane::text
