#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::text {

// One iconv conversion descriptor, from the character set `from` to `to` (iconv names).
class Iconv {
  public:
    Iconv(const std::string& to, const std::string& from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // False when iconv does not know one of the names (or had no resources to open it).
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts from `in` (advancing it and `inLeft`) and appends to `out` until all input is used
    // (returns 0) or conversion stops at a character it cannot take (returns EILSEQ, EINVAL or
    // another errno). A null `in` appends what returning to the initial shift state takes.
    int append(const char*& in, std::size_t& inLeft, std::string& out);

  private:
    iconv_t cd_;
};

// True for the names of UTF-8 that iconv accepts in any letter case ("UTF-8", "utf8", "UTF_8").
bool isUtf8Name(std::string_view name);

// True when iconv knows the character set `name` and it holds ASCII as it is, both ways (the
// report reader relies on "=", tab and line feed keeping their bytes).
bool keepsAscii(const std::string& name);

// Ends the output of `cd` in its initial shift state (nothing for a code page without shift
// states; nothing when `cd` did not open).
void resetShiftState(Iconv& cd, std::string& out);

// Well-formed UTF-8 `text` (no NUL) converted through `cd` (UTF-8 to a code page that keeps
// ASCII) and appended to `out`; every character that the code page cannot represent becomes
// "?". ASCII runs are copied and only the characters between them go through iconv, after each
// such run the converter returns to its initial state (as it must before ASCII in a code page
// with shift states): the result is that of converting everything through iconv, several times
// faster on mostly ASCII text. When `cd` did not open, every non-ASCII character becomes "?".
void utf8ToCodePage(Iconv& cd, std::string_view text, std::string& out);

// Text in a code page converted through `cd` (the code page to UTF-8) and appended to `out`;
// bytes that are not valid in the code page become U+FFFD. Returns the bytes used: unless
// `final`, a character cut off at the end of `bytes` is left for the next piece; when `final` it
// becomes U+FFFD. When `cd` did not open, ASCII is kept and every other byte becomes U+FFFD.
std::size_t codePageToUtf8(Iconv& cd, std::string_view bytes, std::string& out, bool final);

}  // namespace orvane::text
