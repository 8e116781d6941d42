/*
 * Checks conversion between UTF-8 and other character sets through an Iconv object, and the name
 * tests that go with it. Going out, characters the target cannot hold become question marks;
 * coming in, unassigned bytes become U+FFFD. codePageToUtf8 returns how many bytes it used, so a
 * caller can present the rest again with the next piece.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/CodePage.h"
#include "text/Utf8.h"

namespace orvane::text {
namespace {

const std::string kFFFD(kReplacement);

TEST(CodePage, KnowsTheNamesOfUtf8AndWhichCharacterSetsKeepAscii) {
    for (const char* name : {"UTF-8", "utf8", "Utf_8", "UTF8"})
        EXPECT_TRUE(isUtf8Name(name)) << name;
    for (const char* name : {"UTF-16", "UTF-8//IGNORE", "", "LATIN1"}) {
        EXPECT_FALSE(isUtf8Name(name)) << name;
    }
    for (const char* name : {"WINDOWS-1252", "ISO-8859-15", "CP1250", "ANSI_X3.4-1968"}) {
        EXPECT_TRUE(keepsAscii(name)) << name;
    }
    for (const char* name : {"UTF-16", "UTF-32", "UCS-2", "EBCDIC-US", "NO-SUCH-CHARSET"}) {
        EXPECT_FALSE(keepsAscii(name)) << name;
    }
}

TEST(CodePage, Utf8ToACodePageMarksWhatItCannotHold) {
    Iconv cd("WINDOWS-1252", "UTF-8");
    ASSERT_TRUE(cd.ok());
    std::string out;
    utf8ToCodePage(cd, "Caf\xC3\xA9 \xE2\x98\x95 10\xC2\xB5l \xE2\x82\xAC \xF0\x9F\x98\x80", out);
    // One question mark stands for a whole character, not for each of its bytes: the three-byte
    // cup and the four-byte face each give one.
    EXPECT_EQ(out, "Caf\xE9 ? 10\xB5l \x80 ?");

    Iconv none("NO-SUCH-CHARSET", "UTF-8");
    out.clear();
    utf8ToCodePage(none, "a\xC3\xA9\xE2\x82\xAC", out);
    // Without a working converter the ASCII part still comes through, and both other characters
    // are marked.
    EXPECT_EQ(out, "a??");
}

TEST(CodePage, ToUtf8ReplacesUnassignedBytes) {
    Iconv cd("UTF-8", "WINDOWS-1252");
    ASSERT_TRUE(cd.ok());
    std::string out;
    EXPECT_EQ(codePageToUtf8(cd, "Caf\xE9 \x80\x81!", out, true), 8u);
    EXPECT_EQ(out, "Caf\xC3\xA9 \xE2\x82\xAC" + kFFFD + "!");  // 0x81 is unassigned

    Iconv none("UTF-8", "NO-SUCH-CHARSET");
    out.clear();
    codePageToUtf8(none, "a\xE9", out, true);
    EXPECT_EQ(out, "a" + kFFFD);
}

// A character of a multi-byte code page split between two pieces waits for the second piece.
TEST(CodePage, ToUtf8HoldsBackACharacterCutOffAtTheEndOfAPiece) {
    Iconv cd("UTF-8", "SHIFT_JIS");
    if (!cd.ok()) GTEST_SKIP() << "iconv has no SHIFT_JIS here";
    const std::string sjis = "a\x93\xFA\x96\x7B";  // "a" and two kanji
    std::string out;
    // The piece is "a" and the first byte of a two-byte character. One byte is used and the lead
    // byte stays with the caller, whose next piece therefore starts at offset 1.
    EXPECT_EQ(codePageToUtf8(cd, sjis.substr(0, 2), out, false), 1u);
    EXPECT_EQ(out, "a");
    EXPECT_EQ(codePageToUtf8(cd, sjis.substr(1), out, false), 4u);
    EXPECT_EQ(out, "a\xE6\x97\xA5\xE6\x9C\xAC");

    out.clear();
    // With the last argument true nothing more can follow, so the lone lead byte is replaced
    // instead of held back.
    codePageToUtf8(cd, "\x93", out, true);  // cut off at the end of the text
    EXPECT_EQ(out, kFFFD);
}

}  // namespace
}  // namespace orvane::text
