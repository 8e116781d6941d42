/*
 * Tables of inputs and expected results for the text helpers behind the XLSX writer: which number
 * texts may be stored as they are, how cell text is escaped and repaired, how cell references are
 * spelled, and how characters are counted and cut. The append functions add to a string the caller
 * owns, so the loops start each case with an empty one. Non-ASCII text is given as UTF-8 bytes,
 * which keeps lengths in bytes and in characters apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "xlsx/XmlText.h"

namespace orvane::xlsx {
namespace {

struct DoubleCase {
    const char* text;
    bool valid;
};

TEST(IsXsdDouble, AcceptsTheLexicalFormOfFiniteDoublesOnly) {
    // Syntax alone is not enough: 1.7976931348623157e308 is the largest double and passes, 2e308
    // overflows and 1e-400 underflows to zero, so both fail. NaN and INF are legal xsd:double
    // texts but not finite, so they are refused too.
    const DoubleCase cases[] = {
        {"0", true},
        {"-1", true},
        {"4.5", true},
        {"1E-05", true},
        {"1.23456789012346E+17", true},
        {"+3", true},
        {".5", true},
        {"5.", true},
        {"1e300", true},
        {"1.7976931348623157e308", true},
        {"2e308", false},
        {"1e-400", false},
        // The most digits and the longest exponent that are taken without a parse.
        {"9999999999999999999999999999999999999999e99", true},
        {"-0.000000000000000000000000000000000000001e-99", true},
        {"-0", true},
        {"", false},
        {"-", false},
        {".", false},
        {"1E", false},
        {"1E+", false},
        {"45,2", false},
        {" 1", false},
        {"1 ", false},
        {"NaN", false},
        {"INF", false},
        {"-INF", false},
        {"Infinity", false},
        {"1,000", false},
        {"0x10", false},
        {"1e400", false},
        {"1..2", false},
        {"--1", false},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(isXsdDouble(c.text), c.valid) << '"' << c.text << '"';
    }
}

struct EscapeCase {
    std::string in;
    std::string out;
};

TEST(AppendXmlText, EscapesMarkupAndRepairsWhatXmlCannotCarry) {
    // NUL becomes U+FFFD, other control characters become _xHHHH_. A carriage return is escaped
    // because XML parsers turn a bare one into a line feed. Broken UTF-8 costs one U+FFFD for each
    // bad byte, three for the surrogate. The NUL case passes its length, 5, as the literal would
    // otherwise end at the NUL.
    const EscapeCase cases[] = {
        {"plain", "plain"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
        {"tab\tline\n", "tab\tline\n"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
        {"bell\x07", "bell_x0007_"},
        {"cr\r", "cr_x000D_"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // valid UTF-8 stays
        {"\xFF"
         "a",
         "\xEF\xBF\xBD"
         "a"},                                                     // a stray byte
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut sequence at the end
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const EscapeCase& c : cases) {
        std::string out;
        appendXmlText(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(CellReference, ColumnLettersAndRowNumbers) {
    // Indexes count from zero and there is no zero letter: 26 one-letter and 676 two-letter names
    // end at 701, "ZZ", so 702 starts "AAA".
    const std::pair<std::size_t, const char*> columns[] = {{0, "A"},     {25, "Z"},     {26, "AA"},
                                                           {51, "AZ"},   {52, "BA"},    {701, "ZZ"},
                                                           {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [index, letters] : columns) {
        std::string out;
        appendColumnName(out, index);
        EXPECT_EQ(out, letters) << index;
    }
    std::string ref;
    // The row comes first and both arguments count from zero, while the written row counts from 1.
    appendCellReference(ref, 1048575, 16383);
    EXPECT_EQ(ref, "XFD1048576");
}

TEST(CharacterCount, CountsCodePointsAndStrayBytes) {
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("abc"), 3u);
    // Sequences of 2, 3 and 4 bytes: nine bytes, three characters.
    EXPECT_EQ(characterCount("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
    EXPECT_EQ(characterCount("\xFF\xFE"), 2u);
    // ASCII before other characters: counted to the end of the text, not past it.
    EXPECT_EQ(characterCount(std::string(100, 'a') + "\xC3\xA9"), 101u);
    EXPECT_EQ(characterCount("Temp\xC3\xA9rature"), 11u);
    EXPECT_TRUE(isValidUtf8("\xC3\xA9"));
    EXPECT_FALSE(isValidUtf8("\xC3"));
    // A NUL is refused although UTF-8 itself can encode it.
    EXPECT_FALSE(isValidUtf8(std::string("a\0", 2)));
}

// A header text cut to fit a cell: at most the count, the cut shown by "…", no sequence split.
TEST(CutToCharacters, KeepsShortTextAndCutsLongTextAtACharacter) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string kept;
    };
    // The ellipsis counts towards the limit: "abcd" cut to 3 keeps two letters and the mark, cut
    // to 1 keeps the mark alone. A limit of 0 leaves no room even for that.
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "ab\xE2\x80\xA6"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9"},  // 6 bytes, 3 characters
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
        {"a\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
         "b",
         3, "a\xF0\x9F\x98\x80\xE2\x80\xA6"},
        {"abc", 0, ""},
        {"abcd", 1, "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        const std::string kept = cutToCharacters(c.text, c.max);
        EXPECT_EQ(kept, c.kept) << c.text << " to " << c.max;
        // Checks the limit in characters, since the three-byte ellipsis can make the result longer
        // in bytes than the text it came from.
        EXPECT_LE(characterCount(kept), c.max) << c.text;
    }
}

}  // namespace
}  // namespace orvane::xlsx
