/*
 * Checks that dates and times from reports, combined text cells and spreadsheet serials become
 * seconds since 1970, with isoDateTime turning them back into text for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend/DateTimeText.h"

namespace orvane::trend {
namespace {

struct DateCase {
    const char* date;
    const char* time;
    const char* iso;  // empty: does not read
};

// The day comes first unless a four-digit year leads. Missing seconds count as 0, and the year 24
// is read as 2024, while 024 is refused. Dates that do not exist, such as 29 February 2023, are
// refused instead of rolling into the next month.
const std::vector<DateCase> kDates = {
    {"28/06/2024", "11:41:00", "2024-06-28T11:41:00"},
    {"1.7.2024", "9:15", "2024-07-01T09:15:00"},
    {" 01-07-2024 ", " 09:15:30 ", "2024-07-01T09:15:30"},
    {"2024-02-29", "23:59:59", "2024-02-29T23:59:59"},
    {"01/01/1970", "00:00:00", "1970-01-01T00:00:00"},
    {"2023-02-29", "00:00", ""},
    {"31/04/2024", "00:00", ""},
    {"28/06/2024", "24:00:00", ""},
    {"28/06/2024", "11:60", ""},
    {"28/06/24", "11:41", "2024-06-28T11:41:00"},
    {"28/06/024", "11:41", ""},
    {"28/13/2024", "11:41", ""},
    {"2024/06/28x", "11:41", ""},
    {"", "", ""},
};

TEST(DateTimeText, ReportDatesAndTimes) {
    for (const DateCase& c : kDates) {
        const auto seconds = reportDateTime(c.date, c.time);
        EXPECT_EQ(seconds ? isoDateTime(*seconds) : "", c.iso) << c.date << " " << c.time;
    }
}

TEST(DateTimeText, DateTimeCellsAsTextOrSpreadsheetSerial) {
    for (const char* text : {"2024-06-28T11:41:00", "2024-06-28 11:41", "28/06/2024 11:41:00"}) {
        const auto s = dateTimeText(text);
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(isoDateTime(*s), "2024-06-28T11:41:00") << text;
    }
    EXPECT_FALSE(dateTimeText("soon"));
    // Serials count days, and day 25569 is 1 January 1970. 45471 is 19902 days later, 28 June
    // 2024, and 701 of 1440 minutes make 11:41.
    const auto serial = serialDateTime(45471.0 + (11 * 60 + 41) / 1440.0);
    ASSERT_TRUE(serial);
    EXPECT_EQ(isoDateTime(*serial), "2024-06-28T11:41:00");
    EXPECT_FALSE(serialDateTime(-1));
    // One second before 1970 must fall on the previous day; a division that rounds toward zero
    // would leave it on day 0.
    EXPECT_EQ(isoDateTime(-1), "1969-12-31T23:59:59");
}

}  // namespace
}  // namespace orvane::trend
