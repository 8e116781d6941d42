/*
 * Checks that counts are worded and grouped alike under a decimal-comma locale, with the singular
 * used for 1 and the plural for 0 and the rest.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/Locale.h"
#include "text/CountedWords.h"

namespace orvane::text {
namespace {

struct CountCase {
    // The largest case, 123456789012, needs a 64-bit size_t.
    std::size_t n;
    const char* counted;
    const char* grouped;
};

// The same words whatever the process locale: a decimal-comma locale groups no digits here.
TEST(CountedWords, WordsACountTheSameInEveryLocale) {
    const CountCase cases[] = {
        {0, "0 reports", "0"},
        {1, "1 report", "1"},
        {2, "2 reports", "2"},
        {999, "999 reports", "999"},
        {1000, "1000 reports", "1,000"},
        {1048576, "1048576 reports", "1,048,576"},
        {123456789012, "123456789012 reports", "123,456,789,012"},
    };
    const test::DecimalCommaLocale german;
    // Without such a locale on the machine the comparison would prove nothing about locales, so
    // the test is skipped instead of passing.
    if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
    for (const CountCase& c : cases) {
        EXPECT_EQ(countedWord(c.n, "report", "reports"), c.counted);
        EXPECT_EQ(groupedCount(c.n), c.grouped);
        EXPECT_EQ(countText(c.n), std::to_string(c.n));
    }
}

}  // namespace
}  // namespace orvane::text
