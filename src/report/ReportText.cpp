#include "ReportText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#include "measurements.h"

namespace orvane {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the UTF-8 sequence at p. For an ill-formed sequence `valid` is false and the length
// is that of its maximal ill-formed subpart (at least 1), where decoding resumes.
std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end, bool& valid) {
    const unsigned char b0 = p[0];
    valid = false;
    if (b0 < 0x80) {
        valid = true;
        return 1;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 == 0xE0) {
        need = 2;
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
        return 1;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (p + i >= end || p[i] < lo || p[i] > hi) return i;
        lo = 0x80;
        hi = 0xBF;
    }
    valid = true;
    return need + 1;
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

std::uint32_t unit16(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 8) | p[1] : (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t unit32(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                           (std::uint32_t{p[2]} << 8) | p[3]
                     : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                           (std::uint32_t{p[1]} << 8) | p[0];
}

// Decodes the UTF-16 code units of `bytes` into `out` up to the first U+0000 (then `ended` is
// set) and returns the bytes used. Unless `final`, a high surrogate at the end and half a code
// unit are left unused for the next piece; at the end of the file they become U+FFFD.
std::size_t decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, bool final,
                        bool& ended) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit16(p + 2 * i, bigEndian);
        if (u == 0) {
            ended = true;
            return 2 * i;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < units) {
                const std::uint32_t low = unit16(p + 2 * (i + 1), bigEndian);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
                    ++i;
                    continue;
                }
            } else if (!final) {
                return 2 * i;  // its low half may start the next piece
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            out.append(kReplacement);  // unpaired surrogate
        } else {
            appendUtf8(u, out);
        }
    }
    if (final && bytes.size() % 2 != 0) {
        out.append(kReplacement);  // half a code unit at the end of the file
        return bytes.size();
    }
    return 2 * units;
}

// The same for UTF-32: units past U+10FFFF and surrogates become U+FFFD.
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

// Bytes at the end of `text` that begin a UTF-8 sequence and lack its last bytes: held back
// until the next piece shows whether they complete it.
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
        return back < length ? back : 0;
    }
    return 0;
}

std::string_view beforeNul(std::string_view s) { return s.substr(0, s.find('\0')); }

bool isUtf8Name(std::string_view name) {
    std::string letters;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        letters.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return letters == "UTF8";
}

struct CodePage {
    std::string name = "UTF-8";
    bool utf8 = true;
};

std::mutex& codePageMutex() {
    static std::mutex m;
    return m;
}

CodePage& codePageSetting() {
    static CodePage cp;
    return cp;
}

CodePage currentCodePage() {
    std::lock_guard lock(codePageMutex());
    return codePageSetting();
}

class Iconv {
  public:
    Iconv(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts from `in` (advancing it) and appends to `out` until all input is used (0) or
    // conversion stops at a character it cannot take (EILSEQ, EINVAL or another errno).
    // A null `in` resets the shift state and appends what that takes.
    int append(const char*& in, std::size_t& inLeft, std::string& out) {
        for (;;) {
            const std::size_t used = out.size();
            const std::size_t room = std::max<std::size_t>(inLeft + inLeft / 2, 64);
            out.resize(used + room);
            char* outp = out.data() + used;
            std::size_t outLeft = room;
            std::size_t r;
            if (in == nullptr) {
                r = iconv(cd_, nullptr, nullptr, &outp, &outLeft);
            } else {
                char* inp = const_cast<char*>(in);
                r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
                in = inp;
            }
            const int err = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.resize(out.size() - outLeft);
            if (err != E2BIG) return err;
        }
    }

  private:
    iconv_t cd_;
};

// Ends the output of `cd` in its initial shift state.
void resetShiftState(Iconv& cd, std::string& out) {
    if (!cd.ok()) return;
    const char* reset = nullptr;
    std::size_t none = 0;
    cd.append(reset, none, out);
}

// Length of the run of ASCII bytes at the start of `text`.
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

// Non-ASCII characters (a run of complete UTF-8 sequences) through `cd`, "?" for every character
// that the code page cannot represent. The "?" also goes through the converter so that a code
// page with shift states stays consistent.
void convertRun(Iconv& cd, std::string_view run, std::string& out) {
    const char* in = run.data();
    std::size_t inLeft = run.size();
    while (inLeft > 0) {
        if (cd.append(in, inLeft, out) == 0) break;
        bool valid = false;
        const std::size_t skip =
            utf8Sequence(reinterpret_cast<const unsigned char*>(in),
                         reinterpret_cast<const unsigned char*>(in + inLeft), valid);
        const char* mark = "?";
        std::size_t markLeft = 1;
        if (cd.append(mark, markLeft, out) != 0) out.push_back('?');
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
}

// Well-formed UTF-8 `text` (no NUL) converted through `cd` to the code page. The code page keeps
// ASCII as it is (setAnsiCodePage checks that), so ASCII runs are copied and only the characters
// between them go through iconv; after each such run the converter returns to its initial state,
// as it must before ASCII in a code page with shift states, so the result is the same as
// converting everything through iconv, several times faster on the mostly ASCII reports.
void utf8ToCodePage(Iconv& cd, std::string_view text, std::string& out) {
    while (!text.empty()) {
        const std::size_t ascii = asciiRun(text);
        out.append(text.substr(0, ascii));
        text.remove_prefix(ascii);
        if (text.empty()) break;
        std::size_t n = 0;
        while (n < text.size() && static_cast<unsigned char>(text[n]) >= 0x80) ++n;
        if (cd.ok()) {
            convertRun(cd, text.substr(0, n), out);
            resetShiftState(cd, out);
        } else {
            // The code page was accepted when it was set, so this is a resource failure (too
            // many open descriptors or no memory): mark every character of the run.
            const auto* p = reinterpret_cast<const unsigned char*>(text.data());
            const auto* end = p + n;
            while (p < end) {
                bool valid = false;
                p += utf8Sequence(p, end, valid);
                out.push_back('?');
            }
        }
        text.remove_prefix(n);
    }
}

// `s` up to its first NUL, as well-formed UTF-8, in the code page.
void marshal(std::string_view s, const CodePage& cp, std::string& out) {
    s = beforeNul(s);
    const std::size_t bad = findInvalidUtf8(s);
    if (cp.utf8) {
        if (bad == std::string_view::npos) {
            out.assign(s);
        } else {
            out.reserve(s.size() + 16);
            out.assign(s.substr(0, bad));
            appendSanitizedUtf8(s.substr(bad), out);
        }
        return;
    }
    Iconv cd(cp.name, "UTF-8");
    if (bad == std::string_view::npos) {
        utf8ToCodePage(cd, s, out);
    } else {
        std::string clean;
        appendSanitizedUtf8(s, clean);
        utf8ToCodePage(cd, clean, out);
    }
    resetShiftState(cd, out);
}

bool keepsAscii(const std::string& name) {
    Iconv to(name, "UTF-8");
    Iconv from("UTF-8", name);
    if (!to.ok() || !from.ok()) return false;
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    std::string there;
    const char* in = ascii.data();
    std::size_t left = ascii.size();
    if (to.append(in, left, there) != 0 || there != ascii) return false;
    std::string back;
    in = there.data();
    left = there.size();
    return from.append(in, left, back) == 0 && back == ascii;
}

}  // namespace

ByteOrderMark detectByteOrderMark(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return {TextEncoding::utf8, 3};
    if (starts("\xFF\xFE\x00\x00"sv)) return {TextEncoding::utf32le, 4};
    if (starts("\x00\x00\xFE\xFF"sv)) return {TextEncoding::utf32be, 4};
    if (starts("\xFF\xFE"sv)) return {TextEncoding::utf16le, 2};
    if (starts("\xFE\xFF"sv)) return {TextEncoding::utf16be, 2};
    return {TextEncoding::utf8, 0};
}

std::size_t findInvalidUtf8(std::string_view text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    const auto* p = begin;
    while (p < end) {
        // Plain ASCII, 32 bytes at a time (the compiler turns this into vector code).
        while (end - p >= 32) {
            std::uint64_t w[4];
            std::memcpy(w, p, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0) break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        bool valid = false;
        const std::size_t n = utf8Sequence(p, end, valid);
        if (!valid) return static_cast<std::size_t>(p - begin);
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
        p += utf8Sequence(p, end, valid);
        out.append(kReplacement);
    }
}

std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    std::string out;
    bool ended = false;
    switch (encoding) {
        case TextEncoding::utf8:
            bytes = beforeNul(bytes);
            out.reserve(bytes.size());
            appendSanitizedUtf8(bytes, out);
            break;
        case TextEncoding::utf16le:
        case TextEncoding::utf16be:
            out.reserve(bytes.size() / 2 + bytes.size() / 4);
            decodeUtf16(bytes, encoding == TextEncoding::utf16be, out, true, ended);
            break;
        case TextEncoding::utf32le:
        case TextEncoding::utf32be:
            out.reserve(bytes.size() / 4);
            decodeUtf32(bytes, encoding == TextEncoding::utf32be, out, true, ended);
            break;
    }
    return out;
}

bool setAnsiCodePage(std::string_view name) {
    CodePage cp;
    if (isUtf8Name(name)) {
        cp = CodePage{"UTF-8", true};
    } else {
        // A "//TRANSLIT" or "//IGNORE" suffix would change the "?" rule; an empty name would
        // mean the process locale's character set.
        if (name.empty() || name.find('/') != std::string_view::npos ||
            name.find('\0') != std::string_view::npos) {
            return false;
        }
        cp = CodePage{std::string(name), false};
        if (!keepsAscii(cp.name)) return false;
    }
    std::lock_guard lock(codePageMutex());
    codePageSetting() = std::move(cp);
    return true;
}

std::string ansiCodePage() { return currentCodePage().name; }

void MarshalString(std::string_view s, std::string& os) {
    std::string out;
    marshal(s, currentCodePage(), out);
    os.swap(out);
}

std::string ansiToDisplay(std::string_view bytes) {
    const CodePage cp = currentCodePage();
    std::string out;
    if (cp.utf8) {
        out.reserve(bytes.size());
        appendSanitizedUtf8(bytes, out);
        return out;
    }
    Iconv cd("UTF-8", cp.name);
    if (!cd.ok()) {
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else {
                out.append(kReplacement);
            }
        }
        return out;
    }
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        const int err = cd.append(in, inLeft, out);
        if (err == 0) break;
        out.append(kReplacement);
        if (err == EINVAL) break;  // an incomplete character at the end
        ++in;
        --inLeft;
    }
    return out;
}

struct ByteTextDecoder::State {
    CodePage cp = currentCodePage();
    std::unique_ptr<Iconv> toCodePage;
};

ByteTextDecoder::ByteTextDecoder() : state_(std::make_unique<State>()) {
    if (!state_->cp.utf8) state_->toCodePage = std::make_unique<Iconv>(state_->cp.name, "UTF-8");
}

ByteTextDecoder::~ByteTextDecoder() = default;

std::string_view ByteTextDecoder::feed(std::string_view bytes) {
    if (ended_) return {};
    std::string_view in = bytes;
    if (!carry_.empty()) {
        work_.assign(carry_);
        work_.append(bytes);
        carry_.clear();
        in = work_;
    }
    if (!detected_) {
        if (in.size() < 4) {  // not enough to tell every byte-order mark yet
            carry_.assign(in);
            return {};
        }
        bom_ = detectByteOrderMark(in);
        detected_ = true;
        in.remove_prefix(bom_.length);
    }
    return convert(in, false);
}

std::string_view ByteTextDecoder::finish() {
    if (ended_) return {};
    work_.swap(carry_);
    carry_.clear();
    std::string_view in = work_;
    if (!detected_) {
        bom_ = detectByteOrderMark(in);
        detected_ = true;
        in.remove_prefix(bom_.length);
    }
    const std::string_view text = convert(in, true);
    ended_ = true;
    return text;
}

std::string_view ByteTextDecoder::convert(std::string_view in, bool final) {
    State& s = *state_;
    std::string_view utf8;
    if (bom_.encoding == TextEncoding::utf8) {
        const std::size_t nul = in.find('\0');
        if (nul != std::string_view::npos) {
            in = in.substr(0, nul);
            ended_ = true;
            final = true;
        }
        if (!final) {
            const std::size_t keep = incompleteUtf8Tail(in);
            carry_.assign(in.substr(in.size() - keep));
            in.remove_suffix(keep);
        }
        if (findInvalidUtf8(in) == std::string_view::npos) {
            utf8 = in;
        } else {
            text_.clear();
            appendSanitizedUtf8(in, text_);
            utf8 = text_;
        }
    } else {
        text_.clear();
        const bool big =
            bom_.encoding == TextEncoding::utf16be || bom_.encoding == TextEncoding::utf32be;
        const bool wide32 =
            bom_.encoding == TextEncoding::utf32le || bom_.encoding == TextEncoding::utf32be;
        const std::size_t used = wide32 ? decodeUtf32(in, big, text_, final, ended_)
                                        : decodeUtf16(in, big, text_, final, ended_);
        if (ended_) final = true;
        if (!final) carry_.assign(in.substr(used));
        utf8 = text_;
    }
    if (s.cp.utf8) return utf8;
    out_.clear();
    utf8ToCodePage(*s.toCodePage, utf8, out_);
    if (final) resetShiftState(*s.toCodePage, out_);
    return out_;
}

}  // namespace orvane
