/*
 * Checks, repairs and writes UTF-8. A single decoding step classifies a sequence by its first
 * byte, and both the search for bad bytes and the repair build on it. The search skips ASCII in
 * blocks of 32 and 8 bytes and calls the step only for bytes above 0x7F. The repair alternates
 * between copying the good stretch that the search reports and replacing one bad subpart. No state
 * is kept between calls.
 */
#include "Utf8.h"

#include <cstring>

namespace orvane::text {

std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end, bool& valid) {
    const unsigned char b0 = p[0];
    valid = false;
    if (b0 < 0x80) {
        valid = true;
        return 1;
    }
    std::size_t need = 0;
    // These bounds hold for the second byte only; the loop widens them to 80..BF after it has
    // passed.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 == 0xE0) {
        need = 2;
        // After E0, a second byte below A0 would spell a value under U+0800, which has a shorter
        // form. The 90 after F0 does the same for values under U+10000.
        lo = 0xA0;
    } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
        need = 2;
    } else if (b0 == 0xED) {
        need = 2;
        hi = 0x9F;  // no surrogates
    } else if (b0 == 0xF0) {
        need = 3;
        lo = 0x90;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        need = 3;
    } else if (b0 == 0xF4) {
        need = 3;
        hi = 0x8F;  // nothing past U+10FFFF
    } else {
        // Continuation bytes, C0, C1 and F5 to FF can start no sequence, so each is a bad subpart
        // of its own.
        return 1;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // The byte that fails is not counted, since it may start the next sequence: E2 82 41 gives
        // 2, and the 41 is then read as a letter.
        if (p + i >= end || p[i] < lo || p[i] > hi) return i;
        lo = 0x80;
        hi = 0xBF;
    }
    valid = true;
    return need + 1;
}

std::size_t findInvalidUtf8(std::string_view text) {
    bool nonAscii = false;
    return findInvalidUtf8(text, nonAscii);
}

std::size_t findInvalidUtf8(std::string_view text, bool& nonAscii) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    const auto* p = begin;
    while (p < end) {
        // Plain ASCII, 32 bytes at a time (the compiler turns this into vector code).
        while (end - p >= 32) {
            std::uint64_t w[4];
            std::memcpy(w, p, 32);
            // The mask tests the top bit of each byte, so the result does not depend on the byte
            // order of the machine.
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0) break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            p += 8;
        }
        // The block loops can end exactly at the end of the text, where reading *p would be out of
        // bounds.
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        bool valid = false;
        const std::size_t n = utf8Sequence(p, end, valid);
        if (!valid) return static_cast<std::size_t>(p - begin);
        nonAscii = true;
        p += n;
    }
    return std::string_view::npos;
}

void appendSanitizedUtf8(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t good = findInvalidUtf8(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
        if (good == std::string_view::npos) {
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
            return;
        }
        out.append(reinterpret_cast<const char*>(p), good);
        p += good;
        bool valid = false;
        // The search stopped at an ill-formed sequence, so p is before the end and the step is at
        // least 1; the loop therefore advances.
        p += utf8Sequence(p, end, valid);
        out.append(kReplacement);
    }
}

void appendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t incompleteUtf8Tail(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
        }
        // With E2 82 at the end, the second step back finds E2, whose length is 3; 2 < 3, so 2
        // bytes are held back. A complete sequence gives 0.
        return back < length ? back : 0;
    }
    // Reached for empty text, or when only continuation bytes were seen; no unfinished sequence
    // ends in four of them.
    return 0;
}

std::size_t asciiRun(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* q = p;
    while (end - q >= 8) {
        std::uint64_t word;
        std::memcpy(&word, q, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
        q += 8;
    }
    while (q < end && *q < 0x80) ++q;
    return static_cast<std::size_t>(q - p);
}

}  // namespace orvane::text
