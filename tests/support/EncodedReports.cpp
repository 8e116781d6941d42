/*
 * Builds the bytes of small reports in memory and pairs them with what a reader is expected to
 * give. reportWithName lays the fixed header and table around a name line, and encodeWide
 * re-encodes such a text by decoding it with codePoints and writing each unit with appendUnit.
 * encodedCases varies the encoding of the name or of the whole report, while most of damagedCases
 * is cut and joined from one good report.
 */
#include "support/EncodedReports.h"

#include <cstdint>

namespace orvane::test {

namespace {

using namespace std::string_literals;

// Code points of well-formed UTF-8.
std::vector<std::uint32_t> codePoints(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length, and the bytes after it are read without a bounds
        // check, so a truncated sequence must not be passed in.
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte, 0x0F for three bytes. E2 82 AC gives
        // 0x2, then 0x82, then 0x20AC.
        std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void appendUnit(std::string& out, std::uint32_t unit, int bytes, bool big) {
    for (int k = 0; k < bytes; ++k) {
        // Big-endian starts with the highest byte: 0xFEFF in two bytes comes out as FE FF,
        // little-endian as FF FE.
        const int shift = 8 * (big ? bytes - 1 - k : k);
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

// The literal is split before the "C" because a hex escape takes every hex digit that follows, and
// \xB0C would not fit a char.
const std::string kCafe =
    "Caf\xC3\xA9 cr\xC3\xA8me 25\xC2\xB0"
    "C \xC2\xB5";  // "Café crème 25°C µ"

}  // namespace

std::string reportWithName(const std::string& nameLine, const std::string& afterEnd) {
    return "Date=12/03/2024\nTime=11:41:00\n" + nameLine +
           "\nRepeat No.=1\nBaseLine=10\nAbsorb=20\nPause=5\nDesorb=20\nFlush=10\nWait=5\n"
           "Total Profile Time=70\nAcquired data point per second=2\n"
           "Total data point stored=140\nData Points\tS1\tS2\n1\t0.512\t0.498\t45.2\n"
           "2\t0.515\t\t45.3\n3\t0.517\nEnd of iteration.\n" +
           afterEnd;
}

std::string encodeWide(const std::string& utf8, Wide wide, bool withMark) {
    const bool big = wide == Wide::utf16be || wide == Wide::utf32be;
    const int unit = wide == Wide::utf16le || wide == Wide::utf16be ? 2 : 4;
    std::string out;
    if (withMark) appendUnit(out, 0xFEFF, unit, big);
    for (std::uint32_t cp : codePoints(utf8)) {
        // UTF-16 needs a surrogate pair from U+10000 up: U+1F600 leaves 0xF600, whose upper ten
        // bits give D83D and lower ten DE00. UTF-32 holds any code point in one unit.
        if (unit == 2 && cp >= 0x10000) {
            appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), 2, big);
            appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), 2, big);
        } else {
            appendUnit(out, cp, unit, big);
        }
    }
    return out;
}

std::vector<EncodedCase> encodedCases() {
    // The added characters take three and four bytes in UTF-8, and the last one needs a surrogate
    // pair in UTF-16.
    const std::string wideName = kCafe + " \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
    const std::string wide = reportWithName("Name of the experiment=" + wideName);
    // Mostly CJK in the first lines: few NUL bytes, but all in one half of the units.
    std::string cjkName;
    // Each copy is U+65E5, which has no zero byte in UTF-16. Up to the end of the name there are
    // 53 ASCII units and 100 of these, so 53 NULs in 306 bytes.
    for (int i = 0; i < 100; ++i) cjkName += "\xE6\x97\xA5";
    const std::string cjk = reportWithName("Name of the experiment=" + cjkName);
    return {
        {"Utf8", reportWithName("Name of the experiment=" + kCafe), "", kCafe},
        {"Windows1252",
         reportWithName("Name of the experiment=Caf\xE9 cr\xE8me 25\xB0"
                        "C \xB5"),
         "", kCafe},
        {"Windows1252Symbols", reportWithName("Name of the experiment=\x80 5 \x96 \x93ok\x94"), "",
         "\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D"},
        {"Latin1Letters",
         reportWithName("Name of the experiment=M\xFCller \xC5ngstr\xF6m \xDF \xFF"), "",
         "M\xC3\xBCller \xC3\x85ngstr\xC3\xB6m \xC3\x9F \xC3\xBF"},
        {"Utf16LeMark", encodeWide(wide, Wide::utf16le, true), "", wideName},
        {"Utf16BeMark", encodeWide(wide, Wide::utf16be, true), "", wideName},
        {"Utf16LeNoMark", encodeWide(wide, Wide::utf16le, false), "", wideName},
        {"Utf16BeNoMark", encodeWide(wide, Wide::utf16be, false), "", wideName},
        {"Utf16LeNoMarkCjkFirst", encodeWide(cjk, Wide::utf16le, false), "", cjkName},
        {"Utf16BeNoMarkCjkFirst", encodeWide(cjk, Wide::utf16be, false), "", cjkName},
        {"Utf32LeMark", encodeWide(wide, Wide::utf32le, true), "", wideName},
        {"Utf32BeMark", encodeWide(wide, Wide::utf32be, true), "", wideName},
        // One byte that is not UTF-8 makes the whole file Windows-1252: the two bytes of the
        // UTF-8 e-acute become two letters.
        {"MixedValidAndInvalidUtf8",
         reportWithName("Name of the experiment=Caf\xC3\xA9 25\xB0"
                        "C"),
         "",
         "Caf\xC3\x83\xC2\xA9 25\xC2\xB0"
         "C"},
        // The same when that byte comes after the table, where the reader has stopped.
        {"InvalidUtf8AfterTheTable",
         reportWithName("Name of the experiment=Caf\xC3\xA9", "Operator=M\xFCller\n"), "",
         "Caf\xC3\x83\xC2\xA9"},
        {"ChosenCodePage", reportWithName("Name of the experiment=\xCF\xF0\xE8\xE2\xE5\xF2"),
         "WINDOWS-1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"ChosenUtf8RepairsInstead", reportWithName("Name of the experiment=25\xB0"), "UTF-8",
         "25\xEF\xBF\xBD"},
    };
}

std::vector<DamagedCase> damagedCases() {
    const std::string good = reportWithName("Name of the experiment=Test 1");
    // The find is case-sensitive, so it skips the "data point" header lines and stops at the
    // table's caption.
    const std::string spaced = good.substr(0, good.find("Data Points")) +
                               "Data Points\tS1\tS2\n1 0.512 0.498 45.2\n2 0.515 0.0 45.3\n"
                               "End of iteration.\n";
    // A NUL before the last data point (built without insert, which trips a false warning of
    // GCC 12).
    const std::size_t at = good.find("3\t0.517");
    // The cut falls at the start of the third row, so two rows stand before the NUL and the third
    // behind it.
    std::string cut = good.substr(0, at);
    cut.push_back('\0');
    cut.append(good, at, std::string::npos);
    // The s suffix on "\0garbage" keeps its NUL; as a plain literal it would end there and add
    // nothing.
    return {
        {"SpacesInsteadOfTabs", spaced, 2,
         "2 data-point line(s) hold no tab (the first is line 15)"},
        {"SpacesInsteadOfTabsInUtf16", encodeWide(spaced, Wide::utf16le, false), 2, "hold no tab"},
        {"CaptionWithoutSensors", "Data Points\n1 0.5\n2 0.6\n", 2, ""},
        // Two files joined: a line of 8-bit text, then a report in UTF-16 without a mark.
        {"EightBitTextBeforeUtf16", "Date=12/03/2024\n" + encodeWide(good, Wide::utf16le, false), 3,
         "its first bytes are not UTF-16 text"},
        {"TableCutAtANul", cut, 2, "the text ends at a NUL character at byte"},
        {"TableCutAtANulInUtf16", encodeWide(cut, Wide::utf16be, true), 2,
         "the text ends at a NUL character at byte"},
        {"NulPaddingAtTheEnd", good.substr(0, good.find("End of")) + std::string(64, '\0'), 3, ""},
        {"NulAfterTheTable", good + "\0garbage"s, 3, ""},
        {"Intact", good, 3, ""},
    };
}

}  // namespace orvane::test
