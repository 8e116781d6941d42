// The decoder of report files: byte-order mark, UTF-8 repair or UTF-16/32 decoding, then the
// ANSI code page, for a file that arrives in pieces.
#include "ReportText.h"

#include "AnsiCodePage.h"
#include "text/CodePage.h"
#include "text/Utf8.h"
#include "text/WideText.h"

namespace orvane {

namespace {

std::string_view beforeNul(std::string_view s) { return s.substr(0, s.find('\0')); }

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
    }
    return out;
}

struct ByteTextDecoder::State {
    CodePage cp = currentCodePage();
    std::unique_ptr<text::Iconv> toCodePage;
};

ByteTextDecoder::ByteTextDecoder() : state_(std::make_unique<State>()) {
    if (!state_->cp.utf8) {
        state_->toCodePage = std::make_unique<text::Iconv>(state_->cp.name, "UTF-8");
    }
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
            const std::size_t keep = text::incompleteUtf8Tail(in);
            carry_.assign(in.substr(in.size() - keep));
            in.remove_suffix(keep);
        }
        if (text::findInvalidUtf8(in) == std::string_view::npos) {
            utf8 = in;
        } else {
            text_.clear();
            text::appendSanitizedUtf8(in, text_);
            utf8 = text_;
        }
    } else {
        text_.clear();
        const bool big =
            bom_.encoding == TextEncoding::utf16be || bom_.encoding == TextEncoding::utf32be;
        const bool wide32 =
            bom_.encoding == TextEncoding::utf32le || bom_.encoding == TextEncoding::utf32be;
        const std::size_t used = wide32 ? text::decodeUtf32(in, big, text_, final, ended_)
                                        : text::decodeUtf16(in, big, text_, final, ended_);
        if (ended_) final = true;
        if (!final) carry_.assign(in.substr(used));
        utf8 = text_;
    }
    if (s.cp.utf8) return utf8;
    out_.clear();
    text::utf8ToCodePage(*s.toCodePage, utf8, out_);
    if (final) text::resetShiftState(*s.toCodePage, out_);
    return out_;
}

}  // namespace orvane
