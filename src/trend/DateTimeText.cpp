/*
 * Reads the date and time forms found in reports and summaries into seconds, and writes seconds
 * back as ISO text. Texts are trimmed, split at their separators into short whole numbers, checked
 * against the calendar and then turned into a day count; spreadsheet serials take a direct
 * arithmetic path. The day count and its inverse treat March as the first month, which puts the
 * leap day at the end of the year. Input that does not read gives an empty optional, not an
 * exception.
 */
#include "trend/DateTimeText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane::trend {

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // From March on, (153 * month + 2) / 5 gives the days before a month: 0, 31, 61 and so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the year is 1969, era 4, year of era 369, day
    // of year 306 and day of era 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days first makes the division by 365 exact: the last day of an era,
    // 146096, gives 145999 / 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysIn(std::int64_t y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; dateDays tests it before calling.
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits `s` at `sep` into whole numbers of digits only; nothing when a part is not one.
std::optional<std::vector<unsigned>> numbers(std::string_view s, char sep) {
    std::vector<unsigned> out;
    while (true) {
        const std::size_t at = s.find(sep);
        const std::string_view part = s.substr(0, at);
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first other character, so the end check refuses "12a". Four
        // digits at most also keep the value far from overflow.
        if (part.empty() || part.size() > 4 || ec != std::errc() ||
            end != part.data() + part.size()) {
            return std::nullopt;
        }
        out.push_back(v);
        if (at == std::string_view::npos) return out;
        s.remove_prefix(at + 1);
    }
}

std::optional<std::int64_t> dateDays(std::string_view date) {
    date = trimmed(date);
    for (const char sep : {'/', '.', '-'}) {
        // The first separator found, in the order of the list, decides the format; a date that
        // mixes two separators fails.
        if (date.find(sep) == std::string_view::npos) continue;
        const auto parts = numbers(date, sep);
        if (!parts || parts->size() != 3) return std::nullopt;
        // A hyphen at index 4 means the year comes first: "2024-06-28" against "28-06-2024".
        const bool isoOrder = sep == '-' && date.find(sep) == 4;
        unsigned year = isoOrder ? (*parts)[0] : (*parts)[2];
        // DD/MM/YY: the devices' two-digit years are of this century.
        if (!isoOrder && date.size() - date.rfind(sep) == 3) year += 2000;
        const unsigned month = (*parts)[1];
        const unsigned day = isoOrder ? (*parts)[2] : (*parts)[0];
        // Years stay within 1000 to 9999, which the four-digit field of isoDateTime can hold.
        if (year < 1000 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) {
            return std::nullopt;
        }
        return daysFromCivil(year, month, day);
    }
    return std::nullopt;
}

std::optional<double> timeSeconds(std::string_view time) {
    const auto parts = numbers(trimmed(time), ':');
    if (!parts || parts->size() < 2 || parts->size() > 3) return std::nullopt;
    const unsigned h = (*parts)[0], m = (*parts)[1], s = parts->size() == 3 ? (*parts)[2] : 0;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return h * 3600.0 + m * 60.0 + s;
}

}  // namespace

std::optional<double> reportDateTime(std::string_view date, std::string_view time) {
    const auto days = dateDays(date);
    const auto seconds = timeSeconds(time);
    if (!days || !seconds) return std::nullopt;
    return static_cast<double>(*days) * 86400.0 + *seconds;
}

std::optional<double> dateTimeText(std::string_view text) {
    text = trimmed(text);
    const std::size_t cut = text.find_first_of(" T");
    // Without a separator the whole text is the date, and the time is midnight.
    if (cut == std::string_view::npos) return reportDateTime(text, "00:00:00");
    return reportDateTime(text.substr(0, cut), text.substr(cut + 1));
}

std::optional<double> serialDateTime(double serial) {
    // 1900-03-01 to 9999-12-31: the serials that name one day only.
    if (!std::isfinite(serial) || serial < 61.0 || serial >= 2958466.0) return std::nullopt;
    // 25569 is the serial of 1970-01-01, so 25569.5 gives 43200, noon of that day. Rounding
    // removes the error of a time held as a binary fraction.
    return std::round((serial - 25569.0) * 86400.0);
}

std::string isoDateTime(double seconds) {
    const auto total = static_cast<std::int64_t>(std::llround(seconds));
    std::int64_t days = total / 86400;
    std::int64_t rest = total % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
    // 86399 seconds left, 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Civil c = civilFromDays(days);
    char buffer[32];
    // Fills the field from its last digit backwards with leading zeros; digits that do not fit the
    // width are dropped.
    const auto put = [&](char* at, std::int64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    };
    put(buffer, c.year, 4);
    buffer[4] = '-';
    put(buffer + 5, c.month, 2);
    buffer[7] = '-';
    put(buffer + 8, c.day, 2);
    buffer[10] = 'T';
    put(buffer + 11, rest / 3600, 2);
    buffer[13] = ':';
    put(buffer + 14, rest / 60 % 60, 2);
    buffer[16] = ':';
    put(buffer + 17, rest % 60, 2);
    // The length is given because the buffer has no terminating null.
    return std::string(buffer, 19);
}

}  // namespace orvane::trend
