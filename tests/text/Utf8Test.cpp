/*
 * Checks the UTF-8 helpers from single sequences up to whole strings. Repair and search are run on
 * the same inputs, so that what appendSanitizedUtf8 changes and what findInvalidUtf8 reports must
 * agree. Further tests cover sequence lengths, encoding of code points, the length of a character
 * cut off at the end, and the length of a leading ASCII run.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"

namespace orvane::text {
namespace {

const std::string kFFFD(kReplacement);

struct SanitizeCase {
    // Becomes the googletest case name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string in;
    std::string out;
};

class Utf8Repair : public ::testing::TestWithParam<SanitizeCase> {};

// One U+FFFD per maximal ill-formed subpart, as recommended by the Unicode standard.
TEST_P(Utf8Repair, ReplacesMaximalSubparts) {
    const SanitizeCase& c = GetParam();
    std::string out;
    appendSanitizedUtf8(c.in, out);
    EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.in);
    // Ties the two functions together: no invalid position may be reported exactly when the repair
    // leaves the text as it was.
    EXPECT_EQ(findInvalidUtf8(c.in) == std::string::npos, c.in == c.out);
}

// In the Unicode table F1 80 80, E1 80 and C2 are each the start of a character that breaks off,
// giving one mark apiece. The later 80, 80 and BF have no lead byte and are marked singly. A
// surrogate such as ED A0 80 gives three marks, because A0 may not follow ED and so ends the first
// part after one byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Repair,
    ::testing::Values(
        SanitizeCase{"Ascii", "plain ASCII text that is longer than thirty-two bytes",
                     "plain ASCII text that is longer than thirty-two bytes"},
        SanitizeCase{"WellFormed", "Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x98\x80",
                     "Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x98\x80"},
        SanitizeCase{"StrayContinuation",
                     "A\x80"
                     "B",
                     "A" + kFFFD + "B"},
        SanitizeCase{"TruncatedAtEnd", "\xC3", kFFFD},
        SanitizeCase{"TruncatedBeforeAscii",
                     "\xC3"
                     "A",
                     kFFFD + "A"},
        SanitizeCase{"TruncatedThreeByte",
                     "\xE2\x82"
                     "A",
                     kFFFD + "A"},
        SanitizeCase{"OverlongThreeByte", "\xE0\x80\x80", kFFFD + kFFFD + kFFFD},
        SanitizeCase{"OverlongTwoByte", "\xC0\xAF", kFFFD + kFFFD},
        SanitizeCase{"Surrogate", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
        SanitizeCase{"PastMaximum", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
        SanitizeCase{"TruncatedFourByte",
                     "\xF0\x9F\x98"
                     "A",
                     kFFFD + "A"},
        SanitizeCase{"ByteOrderMarkBytes", "\xFF\xFE", kFFFD + kFFFD},
        SanitizeCase{"InvalidLeadAfterLongAscii", std::string(40, 'x') + "\xF5",
                     std::string(40, 'x') + kFFFD},
        // The example table of the Unicode standard (U+FFFD for maximal subparts).
        SanitizeCase{"UnicodeExampleTable", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                     "a" + kFFFD + kFFFD + kFFFD + "b" + kFFFD + "c" + kFFFD + kFFFD + "d"}),
    [](const ::testing::TestParamInfo<SanitizeCase>& info) { return info.param.name; });

TEST(Utf8Sequence, GivesTheLengthOfACharacterOrOfItsIllFormedPart) {
    struct Case {
        std::string bytes;
        bool valid;
        std::size_t length;
    };
    // For ill-formed bytes the length tells how far to skip. E2 82 is a good beginning and counts
    // 2, while F4 90 counts 1, as 90 after F4 would pass U+10FFFF and has to be looked at again by
    // itself.
    const Case cases[] = {
        {std::string(1, '\0'), true, 1},
        {"A", true, 1},
        {"\xC3\xA9", true, 2},
        {"\xE2\x82\xAC", true, 3},
        {"\xF4\x8F\xBF\xBF", true, 4},
        {"\xE2\x82", false, 2},
        {"\xE2\x82"
         "A",
         false, 2},
        {"\x80", false, 1},
        {"\xF4\x90", false, 1},
        {"\xED\xA0\x80", false, 1},
        {"\xF5\x80", false, 1},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // Starts out as the wrong answer, so the check fails if utf8Sequence leaves the flag
        // untouched.
        bool valid = !c.valid;
        EXPECT_EQ(utf8Sequence(p, p + c.bytes.size(), valid), c.length)
            << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(valid, c.valid) << ::testing::PrintToString(c.bytes);
    }
}

TEST(Utf8, FindingInvalidUtf8TellsWhetherTextBeyondAsciiCameFirst) {
    struct Case {
        std::string text;
        std::size_t invalid;
        bool nonAscii;
    };
    // The flag covers just the text before the invalid byte. After 40 letters, B0 is invalid at
    // offset 40 and the flag stays false, although a good two-byte character follows; with that
    // character in front, the offset is 2 and the flag is true.
    const Case cases[] = {
        {std::string(100, 'a'), std::string::npos, false},
        {std::string(40, 'a') + "\xC3\xA9", std::string::npos, true},
        {std::string(40, 'a') + "\xB0\xC3\xA9", 40, false},
        {"\xC3\xA9\xB0", 2, true},
        {"", std::string::npos, false},
    };
    for (const Case& c : cases) {
        bool nonAscii = false;
        EXPECT_EQ(findInvalidUtf8(c.text, nonAscii), c.invalid) << ::testing::PrintToString(c.text);
        EXPECT_EQ(nonAscii, c.nonAscii) << ::testing::PrintToString(c.text);
    }
}

TEST(Utf8, EncodesEveryLengthOfCodePoint) {
    std::string out;
    // The code points take 1, 2, 3, 4 and 4 bytes; 10FFFF is the highest that Unicode has.
    for (std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u, 0x10FFFFu}) appendUtf8(cp, out);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(findInvalidUtf8(out), std::string::npos);
}

// The result is the number of bytes to keep for the next piece. F0 announces four bytes, so F0 9F
// 98 leaves 3 waiting, and with the fourth byte present it is 0. FF cannot begin a character, so
// waiting after it would be pointless.
TEST(Utf8, IncompleteTailIsWhatACharacterSplitAtTheEndLeaves) {
    EXPECT_EQ(incompleteUtf8Tail(""), 0u);
    EXPECT_EQ(incompleteUtf8Tail("abc"), 0u);
    EXPECT_EQ(incompleteUtf8Tail("a\xC3"), 1u);
    EXPECT_EQ(incompleteUtf8Tail("a\xC3\xA9"), 0u);
    EXPECT_EQ(incompleteUtf8Tail("a\xE2\x82"), 2u);
    EXPECT_EQ(incompleteUtf8Tail("a\xF0\x9F\x98"), 3u);
    EXPECT_EQ(incompleteUtf8Tail("a\xF0\x9F\x98\x80"), 0u);
    EXPECT_EQ(incompleteUtf8Tail("a\x80\x80"),
              0u);  // stray continuation bytes: nothing to wait for
    EXPECT_EQ(incompleteUtf8Tail("a\xFF"), 0u);
}

TEST(Utf8, AsciiRunStopsAtTheFirstByteAbove0x7F) {
    EXPECT_EQ(asciiRun(""), 0u);
    EXPECT_EQ(asciiRun("Date=12/03/2024\nTime"), 20u);
    // The run ends before the first two-byte character, and the ASCII letter behind it is not
    // counted.
    EXPECT_EQ(asciiRun(std::string(21, 'x') + "\xC3\xA9" + "x"), 21u);
    EXPECT_EQ(asciiRun("\x80"), 0u);
}

}  // namespace
}  // namespace orvane::text
