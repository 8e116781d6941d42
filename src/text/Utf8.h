#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::text {

// U+FFFD REPLACEMENT CHARACTER in UTF-8: what ill-formed input becomes.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence at p (p < end). For a well-formed sequence `valid` is set and the
// length is that of the character; for an ill-formed one `valid` is false and the length is that
// of its maximal ill-formed subpart (at least 1), where decoding resumes. Overlong forms,
// surrogates, values past U+10FFFF, truncated sequences and stray continuation bytes are
// ill-formed. A NUL byte is a well-formed character of length 1.
std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end, bool& valid);

// Offset of the first byte that does not belong to well-formed UTF-8, or npos.
std::size_t findInvalidUtf8(std::string_view text);
// The same, and `nonAscii` set when a byte above 0x7F comes before that offset (left as it is
// otherwise), found on the way at no extra cost.
std::size_t findInvalidUtf8(std::string_view text, bool& nonAscii);

// Appends `text` to `out` with every ill-formed UTF-8 sequence replaced by U+FFFD, one per
// maximal ill-formed subpart.
void appendSanitizedUtf8(std::string_view text, std::string& out);

// Appends the code point `cp` (at most U+10FFFF, no surrogate) to `out` in UTF-8.
void appendUtf8(std::uint32_t cp, std::string& out);

// Bytes at the end of `text` that begin a UTF-8 sequence and lack its last bytes (0 to 3): a
// reader of text in pieces holds them back until the next piece shows whether they complete it.
std::size_t incompleteUtf8Tail(std::string_view text);

// Length of the run of ASCII bytes (below 0x80) at the start of `text`.
std::size_t asciiRun(std::string_view text);

}  // namespace orvane::text
