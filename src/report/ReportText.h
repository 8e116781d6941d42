#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

// How the bytes of a report file are decoded: by its byte-order mark; UTF-16 without one when
// its first lines show it; otherwise UTF-8, or the report code page (setReportCodePage) when the
// text is not valid UTF-8.
enum class TextEncoding { utf8, utf16le, utf16be, utf32le, utf32be, codePage };

struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::utf8;
    std::size_t length = 0;  // bytes of the mark at the start of the file; 0 without one
};

// The encoding that the first bytes of a file announce (UTF-32 LE is tested before UTF-16 LE,
// whose mark begins the same way).
ByteOrderMark detectByteOrderMark(std::string_view bytes);

// Bytes at the start of a file that detectEncoding looks at.
inline constexpr std::size_t kEncodingSniffBytes = 256;

// The encoding of a file from its first kEncodingSniffBytes bytes: the byte-order mark, else
// UTF-16 LE (BE) when at least three quarters of the code units before the first U+0000, and at
// least two, have a NUL high (low) byte and a non-NUL other byte, as ASCII text in UTF-16 has;
// else UTF-8 (length 0), which decodeReportText and the decoder may still turn into the report
// code page.
ByteOrderMark detectEncoding(std::string_view bytes);

// File bytes (after the byte-order mark, if any) decoded as `encoding` to UTF-8 text that ends
// before the first U+0000; malformed code units, and bytes that the report code page does not
// assign, become U+FFFD.
std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding);

// The whole bytes of a report file decoded to UTF-8 text as openReport decodes them: the
// encoding by detectEncoding; text without a byte-order mark that is not valid UTF-8 before its
// first NUL is decoded from the report code page (unless that is UTF-8 itself, when the
// ill-formed sequences become U+FFFD).
std::string decodeReportText(std::string_view bytes);

// Turns the bytes of a report file, handed over piece by piece as they are read, into byte text
// in the ANSI code page, as decodeReportText and MarshalString do with the whole file: characters
// outside the ANSI code page become "?", and the text ends at the first NUL. A character split
// between two pieces is held back until the next one, so the result does not depend on where the
// pieces end. The code pages are taken when the decoder is made.
//
// UTF-8 without a byte-order mark is decoded as it comes. When it turns out not to be valid
// UTF-8 (and the report code page is not UTF-8), needsCodePage() becomes true and the decoder
// gives no more text: the caller starts again from the first byte with a decoder made with
// `Decode::codePage`.
class ByteTextDecoder {
  public:
    enum class Decode { detect, codePage };

    explicit ByteTextDecoder(Decode decode = Decode::detect);
    ~ByteTextDecoder();
    ByteTextDecoder(const ByteTextDecoder&) = delete;
    ByteTextDecoder& operator=(const ByteTextDecoder&) = delete;

    // The byte text that the next piece of the file completes. With a UTF-8 code page and
    // well-formed UTF-8 the result is a view into `bytes` itself (no copy); otherwise into the
    // decoder. Valid until the next call.
    std::string_view feed(std::string_view bytes);
    // The end of the file: the byte text of whatever was held back.
    std::string_view finish();
    // True once the text has ended (at a NUL, or at finish); later bytes are not looked at.
    bool ended() const { return ended_; }
    // True when the text ended at a NUL character: nulOffset() is its offset in the file.
    bool endedAtNul() const { return nulOffset_ != kNoNul; }
    std::uint64_t nulOffset() const { return nulOffset_; }

    // The text is not UTF-8 after all: read it again with Decode::codePage.
    bool needsCodePage() const { return needsCodePage_; }
    // True while the rest of the file could still show that the text is not UTF-8 and that what
    // was decoded so far would read differently (it held characters beyond ASCII): a caller that
    // stops early feeds the rest to find out.
    bool mayNeedCodePage() const { return tentative_ && nonAscii_ && !needsCodePage_; }
    // The text was taken for UTF-16 without a byte-order mark, but its first units hold no NUL
    // byte at all, as 8-bit text before UTF-16 (two files joined) would: worth a warning.
    bool startsUnlikeUtf16() const { return startsUnlikeUtf16_; }

  private:
    static constexpr std::uint64_t kNoNul = ~std::uint64_t{0};
    struct State;
    std::string_view convert(std::string_view in, std::uint64_t inOffset, bool final);
    void detect(std::string_view& in, std::uint64_t& inOffset);

    std::unique_ptr<State> state_;
    bool detected_ = false;
    bool ended_ = false;
    bool tentative_ = false;  // UTF-8 without a mark, with a report code page to fall back on
    bool nonAscii_ = false;
    bool needsCodePage_ = false;
    bool startsUnlikeUtf16_ = false;
    ByteOrderMark bom_;
    std::uint64_t fed_ = 0;  // bytes of the file handed over so far
    std::uint64_t nulOffset_ = kNoNul;
    std::string carry_;  // bytes held back: the first bytes, a split character
    std::string work_;   // carry_ joined with the next piece
    std::string text_;   // decoded or repaired UTF-8
    std::string out_;    // text in a code page other than UTF-8
};

}  // namespace orvane
