/*
 * Pins down the character classes and the underflow test that number scanning relies on. The
 * classes are compared with plain range checks for all 256 byte values, and isUnderflow is given
 * numbers that lie outside the range of a double, in decimal and hexadecimal form.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "text/Ascii.h"
#include "text/NumberScan.h"

namespace orvane::text {
namespace {

TEST(CharacterClasses, AreThoseOfTheCLocaleForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        // Where char is signed, bytes from 128 up turn negative here, so the classes must cope
        // with negative arguments.
        const char c = static_cast<char>(b);
        const bool digit = b >= '0' && b <= '9';
        const bool hex = digit || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
        const bool space = b == ' ' || (b >= '\t' && b <= '\r');
        EXPECT_EQ(isDigit(c), digit) << b;
        EXPECT_EQ(isHexDigit(c), hex) << b;
        EXPECT_EQ(isSpace(c), space) << b;
    }
    // Stream characters: EOF is neither.
    EXPECT_FALSE(isDigit(-1));
    EXPECT_FALSE(isSpace(-1));
    EXPECT_TRUE(isSpace(static_cast<int>('\f')));
}

struct UnderflowCase {
    const char* number;
    bool hex;
    bool underflow;
};

// The exponent alone does not decide; the digits shift it. 0.000001e-320 is 1e-326, below the
// smallest double, and hexadecimal 0.01p-1070 is 2 to the power -1078, since two hex places are
// worth eight bits.
TEST(IsUnderflow, TellsTooSmallFromTooLarge) {
    const UnderflowCase cases[] = {
        {"1e-400", false, true},
        {"1e400", false, false},
        {"0.000001e-320", false, true},
        {"123456789e-340", false, true},
        {"1797693134862315807e400", false, false},
        {"0.5E-400", false, true},
        {"1000e+330", false, false},
        {"00000.00001e-330", false, true},
        {"1p-1100", true, true},
        {"1p+1100", true, false},
        {"0.01p-1070", true, true},
        {"ffffp1024", true, false},
        {"1e-99999999999999999999", false, true},  // an exponent too long for any integer
    };
    for (const UnderflowCase& c : cases) {
        EXPECT_EQ(isUnderflow(c.number, c.hex), c.underflow) << c.number;
    }
}

}  // namespace
}  // namespace orvane::text
