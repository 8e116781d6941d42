#include "XmlText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "text/Ascii.h"
#include "text/Utf8.h"

namespace orvane::xlsx {

namespace {

bool plainByte(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"';
}

// Whether the well-formed UTF-8 sequence of `len` bytes at `p` is a noncharacter: U+FDD0 to
// U+FDEF and the last two code points of every plane (U+FFFE, U+FFFF, U+1FFFE, ...). XML forbids
// U+FFFE and U+FFFF, and readers refuse the others as well, so they are written as U+FFFD.
bool isNoncharacter(const unsigned char* p, std::size_t len) {
    std::uint32_t cp = 0;
    if (len == 3) {
        cp = (std::uint32_t{p[0] & 0x0Fu} << 12) | (std::uint32_t{p[1] & 0x3Fu} << 6) |
             std::uint32_t{p[2] & 0x3Fu};
    } else if (len == 4) {
        cp = (std::uint32_t{p[0] & 0x07u} << 18) | (std::uint32_t{p[1] & 0x3Fu} << 12) |
             (std::uint32_t{p[2] & 0x3Fu} << 6) | std::uint32_t{p[3] & 0x3Fu};
    } else {
        return false;
    }
    return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFEu) == 0xFFFEu;
}

}  // namespace

char* writeXmlText(char* out, std::string_view text) {
    std::size_t i = 0;
    const auto put = [&out](std::string_view s) {
        std::memcpy(out, s.data(), s.size());
        out += s.size();
    };
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && plainByte(static_cast<unsigned char>(text[run]))) ++run;
        std::memcpy(out, text.data() + i, run - i);
        out += run - i;
        i = run;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&':
                put("&amp;");
                ++i;
                continue;
            case '<':
                put("&lt;");
                ++i;
                continue;
            case '>':
                put("&gt;");
                ++i;
                continue;
            case '"':
                put("&quot;");
                ++i;
                continue;
            case '\t':
            case '\n':
                *out++ = static_cast<char>(c);
                ++i;
                continue;
            default:
                break;
        }
        if (c != 0 && c < 0x20) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            put("_x00");
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0xF];
            *out++ = '_';
            ++i;
            continue;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
        bool valid = false;
        const std::size_t len = text::utf8Sequence(p, p + (text.size() - i), valid);
        // NUL and each byte of an ill-formed sequence (a lone surrogate among them) become a
        // U+FFFD of their own; a noncharacter becomes one U+FFFD.
        if (c == 0 || !valid) {
            put(text::kReplacement);
            ++i;
        } else if (isNoncharacter(p, len)) {
            put(text::kReplacement);
            i += len;
        } else {
            std::memcpy(out, text.data() + i, len);
            out += len;
            i += len;
        }
    }
    return out;
}

void appendXmlText(std::string& out, std::string_view text) {
    // In pieces, so that a long text (a name of the experiment of many megabytes) never needs
    // room for kXmlTextGrowth times its size at once. A piece ends before a byte that does not
    // continue a UTF-8 sequence, so that no sequence is cut.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), kPiece);
        while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
        // Only continuation bytes: each is a sequence of its own wherever it is cut.
        if (n == 0) n = std::min(text.size(), kPiece);
        const std::size_t start = out.size();
        out.resize(start + kXmlTextGrowth * n);
        char* const end = writeXmlText(out.data() + start, text.substr(0, n));
        out.resize(static_cast<std::size_t>(end - out.data()));
        text.remove_prefix(n);
    }
}

bool isXsdDouble(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && text::isDigit(t[i])) ++i;
        return i - start;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    std::size_t exponentDigits = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        exponentDigits = digits();
        if (exponentDigits == 0) return false;
    }
    if (i != t.size()) return false;
    // At most 40 digits with an exponent of two digits lie well within the double range, which
    // spares table cells the parse.
    if (exponentDigits < 3 && mantissa <= 40) return true;
    // Within the lexical form, but a value beyond the double range reads as infinity.
    double v = 0;
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), v);
    return ec == std::errc() && ptr == t.data() + t.size();
}

std::size_t characterCount(std::string_view text) {
    const std::size_t ascii = text::asciiRun(text);
    if (ascii == text.size()) return ascii;
    std::size_t n = ascii;
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* p = begin + ascii;
    while (p < end) {
        bool valid = false;
        const std::size_t len = *p < 0x80 ? 1 : text::utf8Sequence(p, end, valid);
        p += valid ? len : 1;
        ++n;
    }
    return n;
}

std::string cutToCharacters(std::string_view text, std::size_t maxCharacters) {
    if (text.size() <= maxCharacters || characterCount(text) <= maxCharacters) {
        return std::string(text);
    }
    if (maxCharacters == 0) return {};
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* p = begin;
    for (std::size_t n = 0; n + 1 < maxCharacters && p < end; ++n) {
        bool valid = false;
        const std::size_t len = *p < 0x80 ? 1 : text::utf8Sequence(p, end, valid);
        p += valid ? len : 1;
    }
    std::string out(text.substr(0, static_cast<std::size_t>(p - begin)));
    out += "\xE2\x80\xA6";
    return out;
}

bool isValidUtf8(std::string_view text) {
    return text.find('\0') == std::string_view::npos &&
           text::findInvalidUtf8(text) == std::string_view::npos;
}

void appendColumnName(std::string& out, std::size_t column) {
    char letters[8];
    int n = 0;
    std::size_t c = column + 1;
    while (c > 0) {
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
        c = (c - 1) / 26;
    }
    while (n > 0) out += letters[--n];
}

void appendCellReference(std::string& out, std::uint64_t row, std::size_t column) {
    appendColumnName(out, column);
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, row + 1);
    (void)ec;
    out.append(digits, end);
}

}  // namespace orvane::xlsx
