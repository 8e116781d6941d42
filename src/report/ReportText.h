#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

// How the bytes of a report file are decoded: by its byte-order mark, UTF-8 without one.
enum class TextEncoding { utf8, utf16le, utf16be, utf32le, utf32be };

struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::utf8;
    std::size_t length = 0;  // bytes of the mark at the start of the file; 0 without one
};

// The encoding that the first bytes of a file announce (UTF-32 LE is tested before UTF-16 LE,
// whose mark begins the same way).
ByteOrderMark detectByteOrderMark(std::string_view bytes);

// File bytes (after the byte-order mark, if any) decoded as `encoding` to UTF-8 text that ends
// before the first U+0000; malformed code units become U+FFFD.
std::string decodeToUtf8(std::string_view bytes, TextEncoding encoding);

// Turns the bytes of a report file, handed over piece by piece as they are read, into byte text
// in the ANSI code page: the byte-order mark decides the decoding (UTF-8 without one), malformed
// sequences become U+FFFD, characters outside the code page "?", and the text ends at the first
// NUL. A character split between two pieces is held back until the next one, so the result does
// not depend on where the pieces end. The code page is taken when the decoder is made.
class ByteTextDecoder {
  public:
    ByteTextDecoder();
    ~ByteTextDecoder();
    ByteTextDecoder(const ByteTextDecoder&) = delete;
    ByteTextDecoder& operator=(const ByteTextDecoder&) = delete;

    // The byte text that the next piece of the file completes. With a UTF-8 code page and
    // well-formed UTF-8 the result is a view into `bytes` itself (no copy); otherwise into the
    // decoder. Valid until the next call.
    std::string_view feed(std::string_view bytes);
    // The end of the file: the byte text of whatever was held back.
    std::string_view finish();
    // True once the text has ended at a NUL; later bytes are not looked at.
    bool ended() const { return ended_; }

  private:
    struct State;
    std::string_view convert(std::string_view in, bool final);

    std::unique_ptr<State> state_;
    bool detected_ = false;
    bool ended_ = false;
    ByteOrderMark bom_;
    std::string carry_;  // bytes held back: a possible byte-order mark, a split character
    std::string work_;   // carry_ joined with the next piece
    std::string text_;   // decoded or repaired UTF-8
    std::string out_;    // text in a code page other than UTF-8
};

}  // namespace orvane
