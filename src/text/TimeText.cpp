/*
 * Turns the system clock's current second into UTC text through gmtime_r, which fills a
 * caller-owned struct.
 */
#include "text/TimeText.h"

#include <ctime>

namespace orvane::text {

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(buf, n);
}

}  // namespace orvane::text
