/*
 * Checks how a cell's text is sorted into number or plain text, and which double a number becomes.
 * The parameterized cases run one text through cellNumber under one of two formats and compare the
 * outcome exactly. The same body ties isPlainNumberText to cellNumber, so a text the shortcut
 * takes must also pass the full route. The other tests go from doubles to text and back, or change
 * what surrounds the call: multi-byte symbols in the format, or a process locale with a decimal
 * comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "export/CellNumber.h"
#include "support/CaseName.h"
#include "support/Locale.h"
#include "table/NumberText.h"
#include "xlsx/XmlText.h"

namespace orvane {
namespace {

struct Case {
    const char* text;
    bool decimalComma;            // the table's format: decimal comma, or the invariant one
    std::optional<double> value;  // nothing: the text stays text
};

// GoogleTest finds this overload through the namespace of its argument and uses it in failure
// messages; without it a case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text << '"' << (c.decimalComma ? " (decimal comma)" : "");
}

class CellNumberCase : public testing::TestWithParam<Case> {};

// The name comes from the text alone, so two cases of one instantiation must not share a text,
// even under different formats: GoogleTest refuses duplicate test names.
std::string nameOf(const testing::TestParamInfo<Case>& info) {
    return test::spelledName(info.param.text);
}

TEST_P(CellNumberCase, Classifies) {
    const Case& c = GetParam();
    RegionalFormat format =
        c.decimalComma ? RegionalFormat::decimalComma() : RegionalFormat::invariant();
    std::optional<double> got = cellNumber(c.text, format);
    // A mismatch ends the test here, because the comparison below reads both optionals and may do
    // so only when both hold a value.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
        // There is no tolerance: a result that is off by one unit in the last place fails.
        EXPECT_EQ(*got, *c.value);
    }
    // The writer's shortcut may only take texts that are numbers under every format, stored as
    // they stand.
    if (isPlainNumberText(c.text)) {
        EXPECT_TRUE(got);
        // The case itself may have run under the invariant format, as "4.5" does, so the
        // decimal-comma format is tried here as well.
        EXPECT_TRUE(cellNumber(c.text, RegionalFormat::decimalComma()));
        EXPECT_TRUE(xlsx::isXsdDouble(c.text));
    }
}

// The limit counts digits, not significant ones: 123456789012345 has 15 and is taken, one digit
// more is refused, and 0.000000000000001 is refused although only its last digit is significant.
// False does not mean text: exponent forms are refused here, while cellNumber still reads 1E-05 as
// a number.
TEST(PlainNumberText, TakesOnlyShortPlainDecimals) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true},
        {"-0", true},
        {"7", true},
        {"245.37", true},
        {"-0.125", true},
        {"600", true},
        {"123456789012345", true},
        {"0.00000000000001", true},
        {"1234567890.12345", true},
        {"1234567890123456", false},
        {"0.000000000000001", false},
        {"007", false},
        {"00.5", false},
        {".5", false},
        {"5.", false},
        {"-", false},
        {"", false},
        {"+1", false},
        {" 1", false},
        {"1 ", false},
        {"1E5", false},
        {"1e-05", false},
        {"1,5", false},
        {"1.2.3", false},
        {"--1", false},
        {"NaN", false},
        {"\xE2\x88\x92"
         "1",
         false},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(isPlainNumberText(text), plain) << text;
}

INSTANTIATE_TEST_SUITE_P(NumberText, CellNumberCase,
                         testing::Values(Case{"0", false, 0.0}, Case{"-1", false, -1.0},
                                         Case{"4.5", false, 4.5}, Case{"100", false, 100.0},
                                         Case{"0.0001", false, 0.0001}, Case{"1E-05", false, 1e-05},
                                         Case{"1E+15", false, 1e15},
                                         Case{"1.23456789012346E+17", false, 1.23456789012346e17},
                                         Case{"-2.5E-10", false, -2.5e-10},
                                         Case{"0.333333333333333", false, 0.333333333333333},
                                         Case{"4.76831552862278", false, 4.76831552862278},
                                         Case{"2147483647", false, 2147483647.0}),
                         nameOf);

// Numbers the table formatted with its regional format, and the invariant rule beside them.
INSTANTIATE_TEST_SUITE_P(Regional, CellNumberCase,
                         testing::Values(Case{"45,2", true, 45.2}, Case{"-0,5", true, -0.5},
                                         Case{"1,5E-05", true, 1.5e-05}, Case{"45.2", true, 45.2},
                                         Case{"45", true, 45.0}, Case{"1,5", false, std::nullopt},
                                         Case{"1.000,5", true, std::nullopt}),
                         nameOf);

// Texts that must stay texts: symbols, words, and digit strings a number would change.
INSTANTIATE_TEST_SUITE_P(
    Text, CellNumberCase,
    testing::Values(Case{"NaN", false, std::nullopt}, Case{"Infinity", false, std::nullopt},
                    Case{"-Infinity", false, std::nullopt}, Case{"nan", false, std::nullopt},
                    Case{"inf", false, std::nullopt}, Case{"", false, std::nullopt},
                    Case{"Maximum amplitude", false, std::nullopt},
                    Case{"Sensor-1", false, std::nullopt}, Case{"007", false, std::nullopt},
                    Case{"+5", false, std::nullopt}, Case{" 5", false, std::nullopt},
                    Case{"5 ", false, std::nullopt}, Case{"1.", false, std::nullopt},
                    Case{".5", false, std::nullopt}, Case{"-", false, std::nullopt},
                    Case{"1E", false, std::nullopt}, Case{"1E+", false, std::nullopt},
                    Case{"0x1A", false, std::nullopt}, Case{"1,000", false, std::nullopt},
                    Case{"1E+400", false, std::nullopt}, Case{"1E-400", false, std::nullopt},
                    Case{"12/03/2024", false, std::nullopt},
                    Case{"12345678901234567890", false, std::nullopt}),
    nameOf);

// A text of more than 15 significant digits is a number only when the double holds it exactly.
INSTANTIATE_TEST_SUITE_P(LongDigits, CellNumberCase,
                         testing::Values(Case{"0.30000000000000004", false, 0.30000000000000004},
                                         Case{"9007199254740992", false, 9007199254740992.0},
                                         Case{"9007199254740993", false, std::nullopt},
                                         Case{"1.50000000000000000000", false, 1.5}),
                         nameOf);

TEST(CellNumber, EveryNumberTextIsTheNumber) {
    // What the tables hold comes from numberText: each must come back as the same double
    // rounded to 15 digits.
    const double values[] = {0.1,     1.0 / 3, 2.0 / 3, -123.456, 1e-5, 6.02214076e23,
                             -1e-300, 1.7e308, 45.25,   12.0,     -0.0, 2.2250738585072014e-308};
    // The last value is the smallest normal double. Rounded to 15 digits it falls just below the
    // normal range, and it must still be read, unlike 1E-400, which stays text.
    for (double v : values) {
        std::string text = numberText(v);
        std::optional<double> got = cellNumber(text, RegionalFormat::invariant());
        ASSERT_TRUE(got) << text;
        // The texts are compared, not the doubles: one third becomes 0.333333333333333, and the
        // double nearest to that is no longer the one the loop started from.
        EXPECT_EQ(numberText(*got), text);
        std::string regional = RegionalFormat::decimalComma().formatNumber(v);
        std::optional<double> fromRegional = cellNumber(regional, RegionalFormat::decimalComma());
        ASSERT_TRUE(fromRegional) << regional;
        // Both spellings of one value must meet in the same double, so the choice of format never
        // changes a stored number.
        EXPECT_EQ(*fromRegional, *got) << regional;
    }
}

TEST(CellNumber, RegionalSymbolsOfOtherLengths) {
    // A format whose minus sign and decimal separator are multi-byte characters (U+2212, U+066B).
    RegionalFormat f;
    f.negativeSign = "\xE2\x88\x92";
    f.decimalSeparator = "\xD9\xAB";
    // Comparing the optional with a plain double also covers refusal, since an empty optional
    // equals no number.
    EXPECT_EQ(cellNumber(f.formatNumber(-2.5), f), -2.5);
    EXPECT_EQ(cellNumber(f.formatNumber(1e-7), f), 1e-7);
    // The ASCII minus and point are accepted beside the format's own symbols, just as "45.2" is
    // under the decimal comma.
    EXPECT_EQ(cellNumber("-2.5", f), -2.5);
}

TEST(CellNumber, IndependentOfTheProcessLocale) {
    // The results are kept outside the block so that they are checked after the locale object is
    // gone.
    std::optional<double> point, comma;
    {
        test::DecimalCommaLocale german;
        if (!german.ok()) GTEST_SKIP() << test::kNoLocale;
        // A conversion that followed the process locale would stop at the point and give 0.
        point = cellNumber("0.1", RegionalFormat::invariant());
        // The same conversion would read this as 0.1, although a comma is no decimal separator in
        // the invariant format.
        comma = cellNumber("0,1", RegionalFormat::invariant());
    }
    EXPECT_EQ(point, 0.1);
    EXPECT_FALSE(comma);
}

}  // namespace
}  // namespace orvane
