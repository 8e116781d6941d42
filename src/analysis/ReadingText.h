#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// Appends the same text as appendNumberText (table/NumberText.h), several times faster for the
// common case of a reading with at most 15 significant decimal digits in plain notation (such as
// the readings of a report file, 245.37 or 0.125). Other values take appendNumberText.
void appendReadingText(std::string& out, double value);

// The room writePlainReadingText needs at `out` (more than the text: it copies in fixed pieces).
inline constexpr std::size_t kPlainReadingRoom = 40;

// Writes at `out` the text appendReadingText appends for `value` and returns its end, when that
// text is a plain decimal of at most 15 digits in all: an optional "-", the integer digits ("0"
// or no leading zero), then optionally "." and at least one digit, the zeros after the point
// counted (isPlainNumberText in export/CellNumber.h). Returns nullptr for any other value, whose
// text appendReadingText makes.
char* writePlainReadingText(char* out, double value);

}  // namespace orvane
