/*
 * Decodes UTF-16 and UTF-32 bytes of either byte order into UTF-8. Each decoder walks over whole
 * code units, assembles every unit from single bytes, so alignment does not matter, and hands
 * valid code points to appendUtf8. The returned byte count tells the caller where the next piece
 * must begin.
 */
#include "WideText.h"

#include <cstdint>

#include "Utf8.h"

namespace orvane::text {

namespace {

std::uint32_t unit16(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 8) | p[1] : (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t unit32(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                           (std::uint32_t{p[2]} << 8) | p[3]
                     : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                           (std::uint32_t{p[1]} << 8) | p[0];
}

}  // namespace

std::size_t decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, bool final,
                        bool& ended) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit16(p + 2 * i, bigEndian);
        if (u == 0) {
            ended = true;
            // The count stops before the zero unit, which is not consumed.
            return 2 * i;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < units) {
                const std::uint32_t low = unit16(p + 2 * (i + 1), bigEndian);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i
                    // skips the low half.
                    appendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
                    ++i;
                    continue;
                }
            } else if (!final) {
                return 2 * i;  // its low half may start the next piece
            }
        }
        // A high half with no low half after it also lands here. The unit that follows was only
        // looked at, so the next turn decodes it in its own right.
        if (u >= 0xD800 && u <= 0xDFFF) {
            out.append(kReplacement);  // unpaired surrogate
        } else {
            appendUtf8(u, out);
        }
    }
    if (final && bytes.size() % 2 != 0) {
        out.append(kReplacement);  // half a code unit at the end of the text
        return bytes.size();
    }
    // An odd last byte is not counted: 5 bytes give 4, and the caller passes the fifth again with
    // the next piece.
    return 2 * units;
}

std::size_t decodeUtf32(std::string_view bytes, bool bigEndian, std::string& out, bool final,
                        bool& ended) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 4;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit32(p + 4 * i, bigEndian);
        if (u == 0) {
            ended = true;
            return 4 * i;
        }
        // appendUtf8 does not check its argument, so values it must not get are replaced here.
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            out.append(kReplacement);
        } else {
            appendUtf8(u, out);
        }
    }
    if (final && bytes.size() % 4 != 0) {
        out.append(kReplacement);
        return bytes.size();
    }
    return 4 * units;
}

}  // namespace orvane::text
