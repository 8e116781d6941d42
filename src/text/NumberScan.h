#pragma once

#include <string_view>

namespace orvane::text {

// For number text that std::from_chars matched but found out of range: true when the value is
// too small for a double (it rounds to zero), false when it is too large. `number` is the matched
// text without its sign: digits with an optional point, then an optional exponent ("e"/"E", or
// "p"/"P" for hexadecimal, an optional sign, digits); `hex` says whether the digits are
// hexadecimal. Only the sign of the power of the first significant digit plus the exponent is
// used: both limits of a double lie hundreds of powers away from zero.
bool isUnderflow(std::string_view number, bool hex);

}  // namespace orvane::text
