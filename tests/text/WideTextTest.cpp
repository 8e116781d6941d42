/*
 * Checks that UTF-16 and UTF-32 in both byte orders decode to the same UTF-8 however the input is
 * cut. inPieces plays the part of a streaming reader: it feeds the decoder, keeps the unused bytes
 * and makes a closing call. A zero character ends the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"
#include "text/WideText.h"

namespace orvane::text {
namespace {

using namespace std::string_literals;
const std::string kFFFD(kReplacement);

// Decodes `bytes` in pieces of `piece` bytes, carrying what a piece leaves unused.
std::string inPieces(const std::string& bytes, bool wide32, bool big, std::size_t piece) {
    std::string out, carry;
    bool ended = false;
    for (std::size_t at = 0; at < bytes.size() && !ended; at += piece) {
        carry += bytes.substr(at, piece);
        const std::size_t used = wide32 ? decodeUtf32(carry, big, out, false, ended)
                                        : decodeUtf16(carry, big, out, false, ended);
        // Removes just the bytes the decoder used; half a code unit or half a surrogate pair stays
        // in front of the next piece.
        carry.erase(0, used);
    }
    // The closing call says that no more input follows, which turns leftover bytes into U+FFFD. It
    // is skipped once the text has ended, as what comes after the zero character must not appear.
    if (!ended) {
        wide32 ? decodeUtf32(carry, big, out, true, ended)
               : decodeUtf16(carry, big, out, true, ended);
    }
    return out;
}

TEST(WideText, PiecesGiveTheTextOfTheWhole) {
    struct Case {
        std::string bytes;
        bool wide32;
        bool big;
        std::string text;
    };
    // The s suffix keeps the zero bytes, at which a plain literal would be cut off. 3D D8 00 DE in
    // little-endian order is the pair D83D DE00, which is U+1F600. If B follows the high surrogate
    // instead, the surrogate is replaced and B is kept.
    const Case cases[] = {
        {"A\0\x3D\xD8\x00\xDE\xE9\0"s, false, false, "A\xF0\x9F\x98\x80\xC3\xA9"},
        {"\0A\xD8\x3D\xDE\x00\0\xE9"s, false, true, "A\xF0\x9F\x98\x80\xC3\xA9"},
        {"A\0\x3D\xD8"
         "B\0"s,
         false, false, "A" + kFFFD + "B"},
        {"A\0\x3D\xD8"s, false, false, "A" + kFFFD},  // a high surrogate at the very end
        {"A\0B"s, false, false, "A" + kFFFD},         // half a code unit at the end
        {"A\0\0\0B\0"s, false, false, "A"},
        {"A\0\0\0\x00\xF6\x01\0"s, true, false, "A\xF0\x9F\x98\x80"},
        {"\0\0\0A\0\x01\xF6\x00"s, true, true, "A\xF0\x9F\x98\x80"},
        {"\0\0\x11\0\0\xD8\0\0"s, true, false, kFFFD + kFFFD},
        {"A\0\0\0B\0"s, true, false, "A" + kFFFD},
        {"A\0\0\0\0\0\0\0B\0\0\0"s, true, false, "A"},
    };
    for (const Case& c : cases) {
        // Sizes 1, 3 and 5 cut through code units, 2 cuts between the halves of a surrogate pair,
        // and 100 passes the input whole.
        for (std::size_t piece : {1u, 2u, 3u, 5u, 100u}) {
            EXPECT_EQ(inPieces(c.bytes, c.wide32, c.big, piece), c.text)
                << "piece " << piece << " of " << ::testing::PrintToString(c.bytes);
        }
    }
}

}  // namespace
}  // namespace orvane::text
