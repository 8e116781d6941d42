/*
 * Checks how report bytes become text: finding the encoding, decoding UTF-16 and UTF-32,
 * converting to the ANSI code page and decoding a file piece by piece. Two code pages are
 * involved, one for the text handed out and one for reading reports that are not UTF-8; tests that
 * change either do so through a scope object, so the others find the defaults. The piecewise
 * decoder is measured against decoding the same bytes in one go. Many literals carry the s suffix
 * to keep embedded NULs, or are split so that a hex escape does not swallow the next letter.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "report/ReportText.h"
#include "report/measurements.h"

namespace orvane {
namespace {

using namespace std::string_literals;
// The UTF-8 form of U+FFFD, the replacement character that stands in for input that cannot be
// decoded.
const std::string kFFFD = "\xEF\xBF\xBD";

TEST(ByteOrderMark, DecidesTheEncoding) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::size_t length;
    };
    // The UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so FF FE 00 00
    // must be matched as the longer mark. length is the number of bytes to skip; an incomplete
    // mark such as EF BB counts as no mark and gives UTF-8 with length 0.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Date",
         TextEncoding::utf8, 3},
        {"\xFF\xFE"
         "D\0"s,
         TextEncoding::utf16le, 2},
        {"\xFE\xFF\0D"s, TextEncoding::utf16be, 2},
        {"\xFF\xFE\0\0"s, TextEncoding::utf32le, 4},
        {"\0\0\xFE\xFF"s, TextEncoding::utf32be, 4},
        {"Date", TextEncoding::utf8, 0},
        {"", TextEncoding::utf8, 0},
        {"\xEF\xBB", TextEncoding::utf8, 0},
        {"\xFE", TextEncoding::utf8, 0},
    };
    for (const Case& c : cases) {
        const ByteOrderMark bom = detectByteOrderMark(c.bytes);
        EXPECT_EQ(bom.encoding, c.encoding) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(bom.length, c.length) << ::testing::PrintToString(c.bytes);
    }
}

TEST(WideDecoding, Utf16SurrogatesOddBytesAndNul) {
    // The units D83D and DE00 form one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 is U+1F600,
    // which takes four bytes in UTF-8.
    EXPECT_EQ(decodeToUtf8("A\0\x3D\xD8\x00\xDE"s, TextEncoding::utf16le), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeToUtf8("\0A\xD8\x3D\xDE\x00"s, TextEncoding::utf16be), "A\xF0\x9F\x98\x80");
    // A high surrogate without its partner becomes one replacement character, and the unit after
    // it is still decoded, so the B is not lost.
    EXPECT_EQ(decodeToUtf8("A\0\x3D\xD8"
                           "B\0"s,
                           TextEncoding::utf16le),
              "A" + kFFFD + "B");
    EXPECT_EQ(decodeToUtf8("\x00\xDE"
                           "B\0"s,
                           TextEncoding::utf16le),
              kFFFD + "B");
    EXPECT_EQ(decodeToUtf8("A\0\x3D\xD8"s, TextEncoding::utf16le), "A" + kFFFD);
    // The single byte left over at the end is half a unit and is marked as damaged instead of
    // being dropped.
    EXPECT_EQ(decodeToUtf8("A\0B"s, TextEncoding::utf16le), "A" + kFFFD);
    // U+0000 ends the text, so the B after it does not appear.
    EXPECT_EQ(decodeToUtf8("A\0\0\0B\0"s, TextEncoding::utf16le), "A");
    EXPECT_EQ(decodeToUtf8("\xE9\0"s, TextEncoding::utf16le), "\xC3\xA9");
}

TEST(WideDecoding, Utf32InvalidUnitsAndNul) {
    EXPECT_EQ(decodeToUtf8("A\0\0\0\x00\xF6\x01\0"s, TextEncoding::utf32le), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeToUtf8("\0\0\0A\0\x01\xF6\x00"s, TextEncoding::utf32be), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeToUtf8("\0\0\x11\0"s, TextEncoding::utf32le), kFFFD);  // past U+10FFFF
    EXPECT_EQ(decodeToUtf8("\0\xD8\0\0"s, TextEncoding::utf32le), kFFFD);  // surrogate
    // Two leftover bytes are one incomplete unit and give one replacement character, not one per
    // byte.
    EXPECT_EQ(decodeToUtf8("A\0\0\0B\0"s, TextEncoding::utf32le), "A" + kFFFD);
    EXPECT_EQ(decodeToUtf8("A\0\0\0\0\0\0\0B\0\0\0"s, TextEncoding::utf32le), "A");
}

TEST(MarshalString, Utf8CodePageKeepsTextRepairsItAndEndsAtNul) {
    // The expectations below hold only for this page, which is a shared setting, so the test stops
    // if another page is still in force.
    ASSERT_EQ(ansiCodePage(), "UTF-8");
    // Starts with content to show that the call replaces the target instead of appending to it.
    std::string out = "old";
    MarshalString("Caf\xC3\xA9 \xE2\x98\x95", out);
    EXPECT_EQ(out, "Caf\xC3\xA9 \xE2\x98\x95");
    MarshalString("ab\0cd"s, out);
    EXPECT_EQ(out, "ab");
    MarshalString(
        "A\xFF"
        "B",
        out);
    EXPECT_EQ(out, "A" + kFFFD + "B");
    MarshalString("", out);
    EXPECT_EQ(out, "");
    // C3 opens a two-byte character whose second byte is absent, so it has to be repaired even
    // though source and target are the same string.
    out = "x\xC3";
    MarshalString(out, out);  // the source may be the target itself
    EXPECT_EQ(out, "x" + kFFFD);
    EXPECT_EQ(ansiToDisplay("A\xFF"), "A" + kFFFD);
}

TEST(MarshalString, SingleByteCodePageMarksWhatItCannotHold) {
    test::CodePageScope cp("WINDOWS-1252");
    ASSERT_TRUE(cp.ok());
    EXPECT_EQ(ansiCodePage(), "WINDOWS-1252");
    std::string out;
    MarshalString("Caf\xC3\xA9 \xE2\x98\x95 10\xC2\xB5l \xE2\x82\xAC", out);
    // The e with acute, the micro sign and the euro sign have single bytes in this page (E9, B5
    // and 80). The coffee cup has none and becomes one question mark, not one for each of its
    // three bytes.
    EXPECT_EQ(out, "Caf\xE9 ? 10\xB5l \x80");
    // Covers a character the page cannot hold, an invalid byte and a NUL in one string: the first
    // two each give one question mark, and the NUL cuts off what follows.
    MarshalString(
        "\xF0\x9F\x98\x80|A\xFF"
        "B|\0after"s,
        out);
    EXPECT_EQ(out, "?|A?B|");
    EXPECT_EQ(ansiToDisplay("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(ansiToDisplay("A\x81"
                            "B"),
              "A" + kFFFD + "B");  // 0x81 is unassigned
}

// A code page with shift states reads plain ASCII bytes as other characters after an escape
// ("\x1b$B" in a header would swallow the table): refused for reports like UTF-16.
TEST(AnsiCodePage, RefusesCodePagesWithShiftStates) {
    for (const char* name : {"ISO-2022-JP", "UTF-7", "HZ"}) {
        EXPECT_FALSE(setAnsiCodePage(name)) << name;
        // A refused name must leave the page in force untouched.
        EXPECT_EQ(ansiCodePage(), "UTF-8") << name;
    }
}

TEST(AnsiCodePage, RefusesUnknownAndUnsuitableCharacterSets) {
    // WINDOWS-1252 is accepted by itself in another test; here it is the added conversion suffix
    // that gets it refused.
    for (const char* name : {"NO-SUCH-CHARSET", "UTF-16", "UTF-32", "UCS-2", "ASCII//TRANSLIT",
                             "WINDOWS-1252//IGNORE", ""}) {
        EXPECT_FALSE(setAnsiCodePage(name)) << name;
        EXPECT_EQ(ansiCodePage(), "UTF-8") << name;
    }
    {
        // An accepted spelling is reported back under its usual name. The braces end each scope
        // before the next one begins, so every case starts from UTF-8.
        test::CodePageScope cp("utf8");
        EXPECT_TRUE(cp.ok());
        EXPECT_EQ(ansiCodePage(), "UTF-8");
    }
    {
        test::CodePageScope cp("ISO-8859-15");
        ASSERT_TRUE(cp.ok());
        std::string out;
        MarshalString("\xE2\x82\xAC", out);
        // The euro sign is A4 in this page but 80 in WINDOWS-1252, so the result shows that the
        // chosen page is really used.
        EXPECT_EQ(out, "\xA4");
    }
    {
        // The C locale's character set: everything outside ASCII becomes "?".
        test::CodePageScope cp("ANSI_X3.4-1968");
        ASSERT_TRUE(cp.ok());
        std::string out;
        MarshalString("Caf\xC3\xA9", out);
        EXPECT_EQ(out, "Caf?");
    }
}

// Feeds `bytes` to a decoder in pieces of `piece` bytes and joins what comes out; when the text
// turns out not to be UTF-8, starts again from the report code page, as openReport does.
std::string decodeInPieces(const std::string& bytes, std::size_t piece, bool& ended) {
    // The first pass detects the encoding. If it asks for the code page, its partial text is
    // thrown away and the second pass starts from byte 0 with a new decoder.
    for (const auto decode : {ByteTextDecoder::Decode::detect, ByteTextDecoder::Decode::codePage}) {
        ByteTextDecoder decoder(decode);
        std::string text;
        for (std::size_t at = 0; at < bytes.size() && !decoder.ended(); at += piece) {
            // substr shortens the last piece when fewer bytes remain. Appending copies the result
            // at once, which matters because feed may return a view of the caller's bytes.
            text += decoder.feed(std::string_view(bytes).substr(at, piece));
        }
        // Needed for short inputs as well as for a character cut off at the end, since the decoder
        // may still hold bytes back.
        text += decoder.finish();
        ended = decoder.ended();
        if (!decoder.needsCodePage()) return text;
    }
    ADD_FAILURE() << "the code page decoder asked for the code page";
    return {};
}

// The reference result for the piecewise decoder. It ends with MarshalString, so the decoder's own
// output has to be in the ANSI code page too.
std::string decodeWhole(const std::string& bytes) {
    std::string out;
    MarshalString(decodeReportText(bytes), out);
    return out;
}

// Random bytes rich in what can be split: multi-byte characters, broken sequences, CR/LF, the
// odd NUL, and every byte-order mark at the start.
std::vector<std::string> splitSensitiveInputs() {
    const std::vector<std::string> atoms = {
        "a",    "=",           "\t",           "\r\n",
        "\n",   "\xC3\xA9",    "\xE2\x98\x95", "\xF0\x9F\x98\x80",
        "\xC3", "\xE2\x82",    "\xF0\x9F",     "\x80",
        "\xFF", "\xED\xA0\x80"};
    const std::vector<std::string> boms = {"",         "\xEF\xBB\xBF",  "\xFF\xFE",
                                           "\xFE\xFF", "\xFF\xFE\0\0"s, "\0\0\xFE\xFF"s};
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::string> inputs;
    for (int i = 0; i < 60; ++i) {
        // Going round the six marks gives each of them ten of the sixty inputs. The atoms are not
        // encoded to match the mark, so the wide decoders also meet invalid units and odd lengths.
        std::string s = boms[static_cast<std::size_t>(i) % boms.size()];
        const int n = 10 + i * 3;
        for (int k = 0; k < n; ++k) s += atoms[rng() % atoms.size()];
        if (i % 7 == 3) s.insert(s.size() / 2, 1, '\0');
        inputs.push_back(s);
    }
    // UTF-16 without a mark, both byte orders, long enough to be recognised or not.
    for (int i = 0; i < 12; ++i) {
        std::string s;
        const int n = 20 + i * 30;
        for (int k = 0; k < n; ++k) {
            // Index 9 is the literal's own terminating NUL, so now and then a U+0000 unit is
            // written, which ends the text early.
            const char c = "Date=1\t\n\xE9"[rng() % 10];
            s += i % 2 == 0 ? std::string{c, '\0'} : std::string{'\0', c};
        }
        // Two zero bytes keep the units aligned. At i = 1 the string has 100 bytes and they go in
        // at offset 33, inside a big-endian unit, which gives a U+0000 followed by the unit that
        // was split.
        if (i % 4 == 1) s.insert(s.size() / 3, "\0\0"s);
        inputs.push_back(s);
    }
    return inputs;
}

class DecoderPieces : public ::testing::TestWithParam<const char*> {};

TEST_P(DecoderPieces, GiveTheSameTextWhereverThePiecesEnd) {
    test::CodePageScope cp(GetParam());
    ASSERT_TRUE(cp.ok());
    for (const std::string& input : splitSensitiveInputs()) {
        const std::string whole = decodeWhole(input);
        // The small sizes cut through marks, CR/LF pairs and multi-byte characters at changing
        // places, while 100000 exceeds the longest input and so feeds it in a single call.
        for (std::size_t piece : {1u, 2u, 3u, 4u, 5u, 7u, 64u, 100000u}) {
            bool ended = false;
            EXPECT_EQ(decodeInPieces(input, piece, ended), whole)
                << "piece " << piece << " of " << ::testing::PrintToString(input);
            // finish() must leave the decoder ended even when the input held no NUL.
            EXPECT_TRUE(ended);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, DecoderPieces, ::testing::Values("UTF-8", "WINDOWS-1252"),
                         test::ByText());

// The first bytes are held back until they show the encoding.
std::string longHeader() {
    // Whole lines are added until the sniff length is reached, so a decoder fed this header has
    // seen enough to settle the encoding and can hand text out directly.
    std::string header;
    while (header.size() < kEncodingSniffBytes) header += "Date=12/03/2024\nTime=11:41:00\n";
    return header;
}

TEST(Decoder, StopsAtTheFirstNulAndTakesNoMoreBytes) {
    ByteTextDecoder decoder;
    const std::string header = longHeader();
    EXPECT_EQ(decoder.feed(header + "ab\0cd"s), header + "ab");
    EXPECT_TRUE(decoder.ended());
    EXPECT_TRUE(decoder.endedAtNul());
    // The offset counts from the start of all bytes fed, not of the text after the NUL: the header
    // plus the two letters before it.
    EXPECT_EQ(decoder.nulOffset(), header.size() + 2);
    EXPECT_EQ(decoder.feed("more"), "");
    EXPECT_EQ(decoder.finish(), "");
}

TEST(Decoder, HandsBackTheCallersBytesWhenTheyNeedNoChange) {
    ByteTextDecoder decoder;
    const std::string piece = longHeader();
    const std::string_view text = decoder.feed(piece);
    EXPECT_EQ(text, piece);
    // Equal pointers prove that no copy was made. The view is therefore valid only as long as the
    // caller keeps the piece alive.
    EXPECT_EQ(text.data(), piece.data());
    EXPECT_FALSE(decoder.endedAtNul());
}

// Valid UTF-8 so far, and then a byte that is not: the decoder stops and asks for the code page.
TEST(Decoder, AsksForTheCodePageWhenTheTextIsNotUtf8) {
    const std::string header = longHeader();
    ByteTextDecoder decoder;
    EXPECT_EQ(decoder.feed(header + "Name of the experiment=Caf\xC3\xA9\n"),
              header + "Name of the experiment=Caf\xC3\xA9\n");
    // The accented letter is valid UTF-8 but would read differently in a code page, so text
    // already handed out could still turn out wrong.
    EXPECT_TRUE(decoder.mayNeedCodePage());
    // Nothing of this piece is handed out, not even the 25 before the bad byte, because the whole
    // input is to be read again.
    EXPECT_EQ(decoder.feed("25\xB0"
                           "C\n"),
              "");
    EXPECT_TRUE(decoder.needsCodePage());
    EXPECT_FALSE(decoder.mayNeedCodePage());

    ByteTextDecoder ascii;
    ascii.feed(header);
    EXPECT_FALSE(ascii.mayNeedCodePage());  // nothing read so far would read differently

    // With UTF-8 as the report code page a second reading would gain nothing, so the bad byte is
    // replaced on the spot and no request is made.
    test::ReportCodePageScope utf8("UTF-8");
    ASSERT_TRUE(utf8.ok());
    ByteTextDecoder repairing;
    EXPECT_EQ(repairing.feed(header + "\xB0\n"), header + "\xEF\xBF\xBD\n");
    EXPECT_FALSE(repairing.needsCodePage());
}

TEST(EncodingDetection, RecognisesUtf16WithoutAMarkByItsNulBytes) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
    };
    // Three of four units with a zero high byte are enough to be taken for UTF-16, two of four are
    // not. A mark at the start decides without such counting.
    const Case cases[] = {
        {"D\0a\0t\0e\0=\0"s, TextEncoding::utf16le},
        {"\0D\0a\0t\0e\0="s, TextEncoding::utf16be},
        {"D\0a\0\xAC\x20t\0"s, TextEncoding::utf16le},    // a euro sign among ASCII
        {"D\0\xAC\x20\xAC\x20t\0"s, TextEncoding::utf8},  // too few NUL bytes
        {"D\0\0\0a\0"s, TextEncoding::utf8},              // one unit before U+0000
        {"Date=1\n"s, TextEncoding::utf8},
        {"Da\0"s, TextEncoding::utf8},
        {"\xFF\xFE"
         "D\0"s,
         TextEncoding::utf16le},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectEncoding(c.bytes).encoding, c.encoding)
            << ::testing::PrintToString(c.bytes);
    }
    // Only the first bytes count: a NUL pattern far into the file does not make it UTF-16.
    std::string late(kEncodingSniffBytes, 'x');
    for (int i = 0; i < 50; ++i) late += "x\0"s;
    EXPECT_EQ(detectEncoding(late).encoding, TextEncoding::utf8);
}

}  // namespace
}  // namespace orvane
