/*
 * Checks the three conversions from report text to numbers. parseReportInteger and parseReportReal
 * return a status and write the target just on success, which the table-driven tests show by
 * giving the target a marker value first. parsePlainDecimal is a shortcut for simple decimals: it
 * returns where it stopped, or nullptr to leave the text to the full conversion. It is compared
 * with std::from_chars on generated texts, so the shortcut may refuse a text but must not give a
 * different result.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "TestSupport.h"
#include "report/ReportNumbers.h"

namespace orvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct IntegerCase {
    const char* text;
    NumberStatus status;
    // Compared just when status is ok; otherwise the marker value is expected.
    std::int32_t value;
};

class IntegerConversion : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, ReadsBaseTenWithItsRules) {
    const IntegerCase& c = GetParam();
    // No case has this number as its result, so a write to the target on a failed conversion would
    // show.
    std::int32_t v = -12345;
    EXPECT_EQ(parseReportInteger(c.text, v), c.status) << '"' << c.text << '"';
    // A failed conversion leaves the target as it was.
    EXPECT_EQ(v, c.status == NumberStatus::ok ? c.value : -12345) << '"' << c.text << '"';
}

// The conversion skips leading white space, takes at most one sign directly before the digits and
// stops at the first other character: "7.5" gives 7, "1e3" gives 1 and "0x10" gives 0. Leading
// zeros do not count towards overflow, and text behind a number that is too large does not hide
// the overflow. The smallest value is written as -2147483647 - 1 because 2147483648 does not fit a
// 32-bit int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerConversion,
    ::testing::Values(
        IntegerCase{"10", NumberStatus::ok, 10}, IntegerCase{"007", NumberStatus::ok, 7},
        IntegerCase{" \t\r\n\v\f7", NumberStatus::ok, 7}, IntegerCase{"+5", NumberStatus::ok, 5},
        IntegerCase{"-5", NumberStatus::ok, -5}, IntegerCase{"10 sec", NumberStatus::ok, 10},
        IntegerCase{"7.5", NumberStatus::ok, 7}, IntegerCase{"1e3", NumberStatus::ok, 1},
        IntegerCase{"0x10", NumberStatus::ok, 0}, IntegerCase{"140\r", NumberStatus::ok, 140},
        IntegerCase{"2147483647", NumberStatus::ok, 2147483647},
        IntegerCase{"-2147483648", NumberStatus::ok, -2147483647 - 1},
        IntegerCase{"000000000000000000012", NumberStatus::ok, 12},
        IntegerCase{"2147483648", NumberStatus::outOfRange, 0},
        IntegerCase{"-2147483649", NumberStatus::outOfRange, 0},
        IntegerCase{"99999999999", NumberStatus::outOfRange, 0},
        IntegerCase{"99999999999999999999999999 sec", NumberStatus::outOfRange, 0},
        IntegerCase{"", NumberStatus::noNumber, 0}, IntegerCase{"   ", NumberStatus::noNumber, 0},
        IntegerCase{"\r", NumberStatus::noNumber, 0}, IntegerCase{"abc", NumberStatus::noNumber, 0},
        IntegerCase{"+", NumberStatus::noNumber, 0}, IntegerCase{"-", NumberStatus::noNumber, 0},
        IntegerCase{"+-5", NumberStatus::noNumber, 0},
        IntegerCase{"-+5", NumberStatus::noNumber, 0},
        IntegerCase{"- 5", NumberStatus::noNumber, 0},
        IntegerCase{".5", NumberStatus::noNumber, 0}),
    [](const auto& info) { return test::spelledName(info.param.text); });

struct RealCase {
    const char* text;
    NumberStatus status;
    double value;
};

class RealConversion : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealConversion, ReadsDecimalHexadecimalAndSpecialForms) {
    const RealCase& c = GetParam();
    double v = -12345.0;
    EXPECT_EQ(parseReportReal(c.text, v), c.status) << '"' << c.text << '"';
    const double expected = c.status == NumberStatus::ok ? c.value : -12345.0;
    // A plain == would not do: NaN is unequal to itself, and -0.0 equals 0.0, so the sign of a
    // zero would go unchecked.
    EXPECT_TRUE(test::sameDouble(v, expected))
        << '"' << c.text << "\" gave " << v << ", expected " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealConversion,
    ::testing::Values(
        RealCase{"0.512", NumberStatus::ok, 0.512}, RealCase{"  45.2", NumberStatus::ok, 45.2},
        RealCase{"45.2\r", NumberStatus::ok, 45.2}, RealCase{"\t\v\f 1", NumberStatus::ok, 1.0},
        RealCase{"-0.5", NumberStatus::ok, -0.5}, RealCase{"+0.5", NumberStatus::ok, 0.5},
        RealCase{"-0", NumberStatus::ok, -0.0}, RealCase{".5", NumberStatus::ok, 0.5},
        RealCase{"5.", NumberStatus::ok, 5.0}, RealCase{"1e3", NumberStatus::ok, 1000.0},
        RealCase{"1E-2", NumberStatus::ok, 0.01}, RealCase{"1e", NumberStatus::ok, 1.0},
        RealCase{"1e+", NumberStatus::ok, 1.0}, RealCase{"2.5e+3x", NumberStatus::ok, 2500.0},
        RealCase{"1.5.3", NumberStatus::ok, 1.5}, RealCase{"0,512", NumberStatus::ok, 0.0},
        RealCase{"12abc", NumberStatus::ok, 12.0},
        RealCase{"1.7976931348623157e308", NumberStatus::ok, 1.7976931348623157e308},
        RealCase{"4.9e-324", NumberStatus::ok, 4.9e-324},
        RealCase{"123456789012345678901234567890", NumberStatus::ok, 1.2345678901234568e29},
        RealCase{"0.1234567890123456789", NumberStatus::ok, 0.1234567890123456789},
        RealCase{"inf", NumberStatus::ok, kInf}, RealCase{"-Infinity", NumberStatus::ok, -kInf},
        RealCase{"INFINITYx", NumberStatus::ok, kInf}, RealCase{"infinit", NumberStatus::ok, kInf},
        RealCase{"+iNf", NumberStatus::ok, kInf}, RealCase{"nan", NumberStatus::ok, kNaN},
        RealCase{"NaN(123)", NumberStatus::ok, kNaN}, RealCase{"-nan", NumberStatus::ok, kNaN},
        RealCase{"0x1A", NumberStatus::ok, 26.0}, RealCase{"0X1p4", NumberStatus::ok, 16.0},
        RealCase{"-0x10", NumberStatus::ok, -16.0}, RealCase{"0x.8", NumberStatus::ok, 0.5},
        RealCase{"0x1.8p1\r", NumberStatus::ok, 3.0}, RealCase{"0x", NumberStatus::ok, 0.0},
        RealCase{"0xg", NumberStatus::ok, 0.0}, RealCase{"0xinf", NumberStatus::ok, 0.0},
        RealCase{"0x.", NumberStatus::ok, 0.0},
        // Too small for a double: zero of its sign, not an error.
        RealCase{"1e-400", NumberStatus::ok, 0.0}, RealCase{"-1e-400", NumberStatus::ok, -0.0},
        RealCase{"0x1p-99999", NumberStatus::ok, 0.0},
        RealCase{"1e400", NumberStatus::outOfRange, 0.0},
        RealCase{"-1e400", NumberStatus::outOfRange, 0.0},
        RealCase{"0x1p99999", NumberStatus::outOfRange, 0.0},
        RealCase{"1797693134862315807e400", NumberStatus::outOfRange, 0.0},
        RealCase{"", NumberStatus::noNumber, 0.0}, RealCase{"\r", NumberStatus::noNumber, 0.0},
        RealCase{"   ", NumberStatus::noNumber, 0.0}, RealCase{"abc", NumberStatus::noNumber, 0.0},
        RealCase{".", NumberStatus::noNumber, 0.0}, RealCase{"-", NumberStatus::noNumber, 0.0},
        RealCase{"+-1", NumberStatus::noNumber, 0.0}, RealCase{"--1", NumberStatus::noNumber, 0.0},
        RealCase{"- 1", NumberStatus::noNumber, 0.0}, RealCase{"e5", NumberStatus::noNumber, 0.0},
        RealCase{",5", NumberStatus::noNumber, 0.0}, RealCase{"in", NumberStatus::noNumber, 0.0}),
    [](const auto& info) { return test::spelledName(info.param.text); });

// The fast path divides an exact mantissa by an exact power of ten; it must give the very
// double that from_chars gives, for every digit split it accepts.
TEST(PlainDecimal, AgreesWithFromChars) {
    // The fixed seed makes a failing text come up again in the next run.
    std::mt19937 rng(20240628);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> count(0, 9);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (i % 3 == 0) text += '-';
        // Up to nine digits on either side of the point give at most 18. That is more than a
        // double can hold exactly as an integer, since this is certain just up to 2^53, a number
        // of 16 digits, so some texts have to be refused.
        const int whole = count(rng);
        for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + digit(rng));
        // Every fifth text has no decimal point. Either part can also come out empty, as in ".5"
        // or "5.".
        if (i % 5 != 0) {
            text += '.';
            const int fraction = count(rng);
            for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + digit(rng));
        }
        // The tab stands for the next field separator: both conversions must stop at it and not at
        // the end of the buffer.
        text += '\t';
        double fast = 0.0;
        const char* end = text.data() + text.size();
        const char* stop = parsePlainDecimal(text.data(), end, fast);
        double full = 0.0;
        const auto r = std::from_chars(text.data(), end, full);
        // A refusal is no error here, because such a text goes to the full conversion.
        if (!stop) continue;
        ++accepted;
        ASSERT_EQ(r.ec, std::errc()) << text;
        // Both must use up the same characters, as a parser goes on from where the number stopped.
        ASSERT_EQ(stop, r.ptr) << text;
        ASSERT_TRUE(test::sameDouble(fast, full)) << text << ": " << fast << " vs " << full;
    }
    // More than half of the texts must take the shortcut; otherwise the comparison above would
    // prove little.
    EXPECT_GT(accepted, 100000);
}

TEST(PlainDecimal, LeavesOtherFormsToTheFullConversion) {
    // Stopping at the e of "1e5" or the x of "0x10" would give 1 or 0 and lose the rest, so these
    // must be refused outright. The numbers with 16 digits may have a mantissa that a double
    // cannot hold exactly.
    for (const char* text : {"1e5", "1E5", "0x10", "0X10", "1234567890123456", "0.1234567890123456",
                             "", ".", "-", "inf", "nan", " 1", "+1"}) {
        double v = 0.0;
        // The string must outlive the call, since the two pointers passed point into it.
        const std::string s = text;
        EXPECT_EQ(parsePlainDecimal(s.data(), s.data() + s.size(), v), nullptr) << text;
    }
}

}  // namespace
}  // namespace orvane
