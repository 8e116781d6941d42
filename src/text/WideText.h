#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::text {

// Decoders of UTF-16 and UTF-32 code units (without a byte-order mark) into UTF-8, for text that
// may arrive in pieces.
//
// Each appends the code units of `bytes` to `out` up to the first U+0000 (then `ended` is set)
// and returns the bytes used. Unpaired surrogates, and for UTF-32 units past U+10FFFF, become
// U+FFFD. Unless `final`, what may continue in the next piece (a high surrogate at the end, part
// of a code unit) is left unused; when `final` it becomes U+FFFD.
std::size_t decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, bool final,
                        bool& ended);
std::size_t decodeUtf32(std::string_view bytes, bool bigEndian, std::string& out, bool final,
                        bool& ended);

}  // namespace orvane::text
