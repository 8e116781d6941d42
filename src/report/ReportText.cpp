// The decoder of report files: byte-order mark, UTF-8 repair or UTF-16/32 decoding, then the
// ANSI code page, for a file that arrives in pieces.
#include "ReportText.h"

#include "AnsiCodePage.h"
#include "text/CodePage.h"
#include "text/Utf8.h"
#include "text/WideText.h"

namespace orvane {

namespace {

// Without a NUL, find gives npos and substr then returns the whole view, so no separate case is
// needed.
std::string_view beforeNul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

ByteOrderMark detectByteOrderMark(std::string_view bytes) {
    // substr clamps to the input's length, so a file shorter than a mark compares unequal instead
    // of being read past its end.
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    // The sv suffix carries the length of each mark. As a plain C string the UTF-32 BE mark would
    // end at its leading NUL, become empty and match every input.
    if (starts("\xEF\xBB\xBF"sv)) return {TextEncoding::utf8, 3};
    if (starts("\xFF\xFE\x00\x00"sv)) return {TextEncoding::utf32le, 4};
    if (starts("\x00\x00\xFE\xFF"sv)) return {TextEncoding::utf32be, 4};
    if (starts("\xFF\xFE"sv)) return {TextEncoding::utf16le, 2};
    if (starts("\xFE\xFF"sv)) return {TextEncoding::utf16be, 2};
    return {TextEncoding::utf8, 0};
}

namespace {

// UTF-16 without a byte-order mark: ASCII text has a NUL in every other byte.
ByteOrderMark sniffUtf16(std::string_view bytes) {
    // Cut here because decodeReportText passes the whole file while the decoder passes whatever
    // has arrived; both must judge the same bytes.
    bytes = bytes.substr(0, kEncodingSniffBytes);
    std::size_t units = 0, little = 0, big = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const bool lowNul = bytes[i] == '\0';
        const bool highNul = bytes[i + 1] == '\0';
        if (lowNul && highNul) break;  // U+0000: the text ends here
        ++units;
        // An ASCII unit in little endian is the character and then NUL ('A' is 41 00), so a NUL
        // high byte votes for little endian and a NUL low byte for big endian.
        little += highNul;
        big += lowNul;
    }
    // Multiplied out to stay in integers: of 4 units, 3 with a NUL high byte are enough (12 >=
    // 12), 2 are not (8 < 12).
    if (units >= 2 && little * 4 >= units * 3) return {TextEncoding::utf16le, 0};
    if (units >= 2 && big * 4 >= units * 3) return {TextEncoding::utf16be, 0};
    // Text in a script beyond Latin (a name of the experiment in CJK) has few NUL bytes, but the
    // header's keys, digits and line ends still have theirs, all in one half of the units. No
    // 8-bit or UTF-8 text holds NULs like that: several, on one side only, with a line feed as a
    // unit of its own.
    using namespace std::string_view_literals;
    const auto lineFeedUnit = [&](std::string_view unit) {
        // Steps by whole units, so a line feed byte and a NUL that belong to two neighbouring
        // units do not count.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if (bytes.substr(i, 2) == unit) return true;
        }
        return false;
    };
    constexpr std::size_t kFewestNuls = 8;
    // With 8 to 15 NULs on one side the other side must have none; from 16 on, one stray is
    // tolerated.
    if (little >= kFewestNuls && big * 16 <= little && lineFeedUnit("\n\0"sv)) {
        return {TextEncoding::utf16le, 0};
    }
    if (big >= kFewestNuls && little * 16 <= big && lineFeedUnit("\0\n"sv)) {
        return {TextEncoding::utf16be, 0};
    }
    return {TextEncoding::utf8, 0};
}

}  // namespace

ByteOrderMark detectEncoding(std::string_view bytes) {
    const ByteOrderMark bom = detectByteOrderMark(bytes);
    if (bom.length > 0) return bom;
    return sniffUtf16(bytes);
}

// Decodes in one go: the wide decoders are told that the input is final, and their `ended` flag is
// dropped because no later piece follows. They look for U+0000 themselves, since beforeNul would
// cut UTF-16 at the first ASCII character.
std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    std::string out;
    bool ended = false;
    switch (encoding) {
        case TextEncoding::utf8:
            bytes = beforeNul(bytes);
            out.reserve(bytes.size());
            text::appendSanitizedUtf8(bytes, out);
            break;
        case TextEncoding::utf16le:
        case TextEncoding::utf16be:
            out.reserve(bytes.size() / 2 + bytes.size() / 4);
            text::decodeUtf16(bytes, encoding == TextEncoding::utf16be, out, true, ended);
            break;
        case TextEncoding::utf32le:
        case TextEncoding::utf32be:
            out.reserve(bytes.size() / 4);
            text::decodeUtf32(bytes, encoding == TextEncoding::utf32be, out, true, ended);
            break;
        case TextEncoding::codePage: {
            bytes = beforeNul(bytes);
            const CodePage cp = currentReportCodePage();
            // Recurses at most once, as the utf8 case does not call back.
            if (cp.utf8) return decodeToUtf8(bytes, TextEncoding::utf8);
            text::Iconv cd("UTF-8", cp.name);
            out.reserve(bytes.size() + bytes.size() / 4);
            text::codePageToUtf8(cd, bytes, out, true);
            break;
        }
    }
    return out;
}

std::string decodeReportText(std::string_view bytes) {
    const ByteOrderMark found = detectEncoding(bytes);
    bytes.remove_prefix(found.length);
    // A marked file stays UTF-8 even when malformed and is repaired instead. Bytes after the first
    // NUL have no say, because they are not decoded either.
    if (found.encoding == TextEncoding::utf8 && found.length == 0 &&
        text::findInvalidUtf8(beforeNul(bytes)) != std::string_view::npos) {
        return decodeToUtf8(bytes, TextEncoding::codePage);
    }
    return decodeToUtf8(bytes, found.encoding);
}

// toCodePage stays null when the ANSI code page is UTF-8, and fromReports is made just for
// Decode::codePage with another report code page. convert relies on these same conditions before
// it dereferences them.
struct ByteTextDecoder::State {
    CodePage cp = currentCodePage();
    CodePage reports = currentReportCodePage();
    std::unique_ptr<text::Iconv> toCodePage;
    std::unique_ptr<text::Iconv> fromReports;
};

ByteTextDecoder::ByteTextDecoder(Decode decode) : state_(std::make_unique<State>()) {
    if (!state_->cp.utf8) {
        state_->toCodePage = std::make_unique<text::Iconv>(state_->cp.name, "UTF-8");
    }
    if (decode == Decode::codePage) {
        // Skipping detection leaves tentative_ false, so this second pass cannot ask for yet
        // another restart.
        detected_ = true;
        if (state_->reports.utf8) {
            bom_ = {TextEncoding::utf8, 0};
        } else {
            bom_ = {TextEncoding::codePage, 0};
            state_->fromReports = std::make_unique<text::Iconv>("UTF-8", state_->reports.name);
        }
    }
}

ByteTextDecoder::~ByteTextDecoder() = default;

void ByteTextDecoder::detect(std::string_view& in, std::uint64_t& inOffset) {
    bom_ = detectEncoding(in);
    detected_ = true;
    if (bom_.length == 0 &&
        (bom_.encoding == TextEncoding::utf16le || bom_.encoding == TextEncoding::utf16be)) {
        // A report's first line is ASCII ("Date=..."): in UTF-16 every unit of it has a NUL.
        constexpr std::size_t kUnits = 8;
        const std::string_view first = in.substr(0, 2 * kUnits);
        startsUnlikeUtf16_ =
            first.size() == 2 * kUnits && first.find('\0') == std::string_view::npos;
    }
    // The view and its offset move together, so inOffset remains the file position of the first
    // byte of `in`.
    in.remove_prefix(bom_.length);
    inOffset += bom_.length;
    tentative_ = bom_.encoding == TextEncoding::utf8 && bom_.length == 0 && !state_->reports.utf8;
}

std::string_view ByteTextDecoder::feed(std::string_view bytes) {
    if (ended_ || needsCodePage_) return {};
    std::string_view in = bytes;
    // File position of the first byte of `in`. After 1000 bytes with 2 held back, the joined text
    // starts at 998.
    std::uint64_t inOffset = fed_;
    fed_ += bytes.size();
    if (!carry_.empty()) {
        // Joined in work_ so that carry_ is free to take the next remainder while `in` is still
        // being read.
        work_.assign(carry_);
        work_.append(bytes);
        inOffset -= carry_.size();
        carry_.clear();
        in = work_;
    }
    if (!detected_) {
        if (in.size() < kEncodingSniffBytes) {  // not enough to tell the encoding yet
            carry_.assign(in);
            return {};
        }
        detect(in, inOffset);
    }
    return convert(in, inOffset, false);
}

// A file shorter than the sniff length gets its encoding detected here. fed_ already counts the
// held bytes, hence the subtraction. When this last step finds invalid UTF-8, ended() becomes true
// along with needsCodePage(), so a caller has to check the latter too.
std::string_view ByteTextDecoder::finish() {
    if (ended_ || needsCodePage_) return {};
    work_.swap(carry_);
    carry_.clear();
    std::string_view in = work_;
    std::uint64_t inOffset = fed_ - in.size();
    if (!detected_) detect(in, inOffset);
    const std::string_view text = convert(in, inOffset, true);
    // Set after convert, which reads ended_ as the sign that a wide decoder met a NUL.
    ended_ = true;
    return text;
}

std::string_view ByteTextDecoder::convert(std::string_view in, std::uint64_t inOffset, bool final) {
    State& s = *state_;
    std::string_view utf8;
    if (bom_.encoding == TextEncoding::utf8 || bom_.encoding == TextEncoding::codePage) {
        const std::size_t nul = in.find('\0');
        if (nul != std::string_view::npos) {
            in = in.substr(0, nul);
            ended_ = true;
            nulOffset_ = inOffset + nul;
            // Nothing after the NUL can complete a split character, so the tail is converted now
            // rather than held back.
            final = true;
        }
    }
    if (bom_.encoding == TextEncoding::utf8) {
        if (!final) {
            // A piece that ends in C3, the first byte of a two-byte character, keeps that byte for
            // the next call; otherwise it would pass for invalid UTF-8 and could force a needless
            // restart.
            const std::size_t keep = text::incompleteUtf8Tail(in);
            carry_.assign(in.substr(in.size() - keep));
            in.remove_suffix(keep);
        }
        if (text::findInvalidUtf8(in, nonAscii_) == std::string_view::npos) {
            utf8 = in;
        } else if (tentative_) {
            // Text from earlier calls has already been handed out and cannot be corrected here, so
            // the caller has to discard it and start over.
            needsCodePage_ = true;
            carry_.clear();
            return {};
        } else {
            text_.clear();
            text::appendSanitizedUtf8(in, text_);
            utf8 = text_;
        }
    } else if (bom_.encoding == TextEncoding::codePage) {
        text_.clear();
        const std::size_t used = text::codePageToUtf8(*s.fromReports, in, text_, final);
        if (!final) carry_.assign(in.substr(used));
        utf8 = text_;
    } else {
        text_.clear();
        const bool big =
            bom_.encoding == TextEncoding::utf16be || bom_.encoding == TextEncoding::utf32be;
        const bool wide32 =
            bom_.encoding == TextEncoding::utf32le || bom_.encoding == TextEncoding::utf32be;
        const std::size_t used = wide32 ? text::decodeUtf32(in, big, text_, final, ended_)
                                        : text::decodeUtf16(in, big, text_, final, ended_);
        // `used` stops at the NUL unit, which makes the sum its position in the file.
        if (ended_ && used < in.size()) nulOffset_ = inOffset + used;
        if (ended_) final = true;
        if (!final) carry_.assign(in.substr(used));
        utf8 = text_;
    }
    if (s.cp.utf8) return utf8;
    out_.clear();
    text::utf8ToCodePage(*s.toCodePage, utf8, out_);
    // A code page with shift sequences must end in its initial state. This happens once, at the
    // end, because the converter carries its state from piece to piece; after a NUL, finish()
    // returns early and could not do it.
    if (final) text::resetShiftState(*s.toCodePage, out_);
    return out_;
}

}  // namespace orvane
