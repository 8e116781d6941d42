/*
 * Checks how numbers are read and written under decimal-comma and decimal-point settings. A table
 * of texts goes through parseDouble, each under one of the two settings, comparing first whether a
 * number came back and then its value. Separate tests cover NaN, 32-bit integers, the sentence
 * that names the separator, and output through formatNumber, decimalText and appendNumber. The
 * settings are plain fields of a RegionalFormat, so several tests take a ready-made one and change
 * a separator or symbol before calling it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "support/CaseName.h"
#include "table/RegionalFormat.h"

using orvane::RegionalFormat;

namespace {

struct ParseCase {
    const char* text;
    bool comma;  // decimal-comma settings, else decimal point
    std::optional<double> expected;
};

class ParseDouble : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDouble, FollowsTheRegionalRules) {
    const auto& c = GetParam();
    RegionalFormat f = c.comma ? RegionalFormat::decimalComma() : RegionalFormat::invariant();
    auto got = f.parseDouble(c.text);
    // Ends the case when just one side holds a number, so both optionals are filled by the time
    // they are dereferenced below.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
    }
}

// Overflow and underflow are treated differently: 1e400 is refused, while 1e-400 reads as 0. With
// the decimal comma, 999.000e-3 takes its point as a grouping, so it is 999000 times 0.001, which
// is 999. 01.000 is refused because a grouped number may not start with a zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDouble,
    ::testing::Values(
        ParseCase{"1,0", true, 1.0}, ParseCase{"0,01", true, 0.01}, ParseCase{"0.5", false, 0.5},
        ParseCase{"  -2,5e3 ", true, -2500.0}, ParseCase{"+7", true, 7.0},
        ParseCase{"1.234,5", true, 1234.5}, ParseCase{"abc", true, std::nullopt},
        ParseCase{"", true, std::nullopt}, ParseCase{"  ", false, std::nullopt},
        ParseCase{"1e", false, std::nullopt}, ParseCase{"1x", false, std::nullopt},
        ParseCase{",5", false, std::nullopt}, ParseCase{"1e400", false, std::nullopt},
        ParseCase{"1e-400", false, 0.0},
        ParseCase{"Infinity", false, std::numeric_limits<double>::infinity()},
        ParseCase{"-Infinity", true, -std::numeric_limits<double>::infinity()},
        ParseCase{".5", false, 0.5}, ParseCase{"5.", false, 5.0},
        // Group separators count only where they group whole thousands; the other
        // decimal separator typed by habit is refused, never read as a grouping.
        ParseCase{"0.3", true, std::nullopt}, ParseCase{"0.002", true, std::nullopt},
        ParseCase{"0.01", true, std::nullopt}, ParseCase{"1.23", true, std::nullopt},
        ParseCase{"1.2345", true, std::nullopt}, ParseCase{"1234.567", true, std::nullopt},
        ParseCase{"01.000", true, std::nullopt}, ParseCase{"1.", true, std::nullopt},
        ParseCase{"1.000", true, 1000.0}, ParseCase{"-12.345.678,5", true, -12345678.5},
        ParseCase{"999.000e-3", true, 999.0}, ParseCase{"1,0", false, std::nullopt},
        ParseCase{"0,01", false, std::nullopt}, ParseCase{"0,5", false, std::nullopt},
        ParseCase{"1,2,3.5", false, std::nullopt}, ParseCase{"1,000.5", false, 1000.5},
        ParseCase{"100,000", false, 100000.0}, ParseCase{"1,00", false, std::nullopt}),
    [](const auto& info) {
        // The suffix keeps the names apart: "1,0" and "0,01" occur under both settings, and
        // googletest needs a distinct name for each case.
        return orvane::test::spelledName(info.param.text) +
               (info.param.comma ? "_with_decimal_comma" : "_with_decimal_point");
    });

TEST(DecimalSeparatorNote, NamesTheSeparatorWithAnExample) {
    EXPECT_EQ(RegionalFormat::decimalComma().decimalSeparatorNote(),
              "This computer uses a comma as decimal separator, as in \"0,5\".");
    EXPECT_EQ(RegionalFormat::invariant().decimalSeparatorNote(),
              "This computer uses a point as decimal separator, as in \"0.5\".");
    RegionalFormat other;
    other.decimalSeparator = "\xD9\xAB";  // Arabic decimal separator
    // The literal is broken before the 5 because a hex escape takes in all hex digits that follow
    // it; \xAB5 would be one escape, too large for a char.
    EXPECT_EQ(other.decimalSeparatorNote(),
              "This computer uses \"\xD9\xAB\" as decimal separator, as in \"0\xD9\xAB"
              "5\".");
}

TEST(ParseDoubleSymbols, NaNIsTheWholeText) {
    RegionalFormat f;
    auto v = f.parseDouble(" NaN ");
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(std::isnan(*v));
    // Spaces around the symbol are skipped, but a character left over after it makes the whole
    // text unreadable.
    EXPECT_FALSE(f.parseDouble("NaN1").has_value());
}

TEST(ParseInt32, AcceptsSignSpaceAndWholeThousandGroups) {
    RegionalFormat f = RegionalFormat::decimalComma();
    EXPECT_EQ(f.parseInt32("5"), 5);
    EXPECT_EQ(f.parseInt32(" -3 "), -3);
    EXPECT_EQ(f.parseInt32("+0"), 0);
    EXPECT_EQ(f.parseInt32("2147483647"), 2147483647);
    // One past the largest 32-bit value gives no number instead of wrapping round to a negative
    // one.
    EXPECT_FALSE(f.parseInt32("2147483648").has_value());
    // A fraction is refused, not rounded. The point in "2.5" is the group separator here, and it
    // fails because one digit follows it instead of three.
    EXPECT_FALSE(f.parseInt32("2,5").has_value());
    EXPECT_FALSE(f.parseInt32("2.5").has_value());
    // Group separators count where they group whole thousands, as in the decimal boxes.
    EXPECT_EQ(f.parseInt32("1.000"), 1000);
    EXPECT_EQ(f.parseInt32("-12.345.678"), -12345678);
    // In order: groups of two and four digits, a leading zero twice, no digits before or after the
    // separator, a doubled separator, a short last group, and the comma, which is the decimal
    // separator here.
    for (const char* refused :
         {"1.00", "1.0000", "0.100", "012.000", ".100", "100.", "1..000", "1.000.00", "1,000"}) {
        EXPECT_FALSE(f.parseInt32(refused).has_value()) << refused;
    }
    EXPECT_EQ(RegionalFormat::invariant().parseInt32("1,000"), 1000);
    EXPECT_FALSE(RegionalFormat::invariant().parseInt32("1.000").has_value());
    EXPECT_FALSE(f.parseInt32("").has_value());
    EXPECT_FALSE(f.parseInt32("-").has_value());
}

TEST(FormatNumber, UsesTheRegionalSeparatorAndSymbols) {
    RegionalFormat comma = RegionalFormat::decimalComma();
    EXPECT_EQ(comma.formatNumber(45.2), "45,2");
    EXPECT_EQ(comma.formatNumber(0.25), "0,25");
    EXPECT_EQ(comma.formatNumber(1e-5), "1E-05");
    EXPECT_EQ(comma.formatNumber(-1.5), "-1,5");
    comma.nanSymbol = "n. def.";
    EXPECT_EQ(comma.formatNumber(std::numeric_limits<double>::quiet_NaN()), "n. def.");
    EXPECT_EQ(RegionalFormat::invariant().formatNumber(45.2), "45.2");
    // decimalText works on a number already written with a point and swaps the separator without
    // reformatting: "1.0" keeps its final zero, whereas appendNumber writes 7.0 as "7".
    EXPECT_EQ(comma.decimalText("0.01"), "0,01");
    EXPECT_EQ(RegionalFormat::invariant().decimalText("1.0"), "1.0");
}

TEST(AppendNumber, AddsToWhatIsThereWithAnySeparatorAndSign) {
    RegionalFormat multi = RegionalFormat::decimalComma();
    multi.decimalSeparator = "\xC2\xB7";  // a middle dot, two bytes
    multi.negativeSign = "\xE2\x88\x92";  // U+2212 MINUS SIGN
    // The long values carry 15 significant digits, and all of them must survive both in plain and
    // in exponent form. The two cases with multi give separators and signs of several bytes, which
    // cannot be put in by replacing a single char.
    const std::vector<std::tuple<RegionalFormat, double, std::string>> cases = {
        {RegionalFormat::invariant(), -1.5, "x;-1.5"},
        {RegionalFormat::decimalComma(), -0.000123456789012345, "x;-0,000123456789012345"},
        {RegionalFormat::decimalComma(), -1.23456789012345e-300, "x;-1,23456789012345E-300"},
        {multi, -2.25,
         "x;\xE2\x88\x92"
         "2\xC2\xB7"
         "25"},
        {multi, 7.0, "x;7"},
    };
    for (const auto& [format, value, expected] : cases) {
        // Starting from text that is not empty shows that appendNumber adds to the string and does
        // not overwrite it.
        std::string out = "x;";
        format.appendNumber(out, value);
        EXPECT_EQ(out, expected) << value;
    }
}

}  // namespace
