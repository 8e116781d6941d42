#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::xlsx {

// Appends `text` as XML character data (for an element or a quoted attribute): & < > " escaped;
// bytes that are not valid UTF-8 (lone surrogates among them) and NUL become U+FFFD, and so do
// the noncharacters (U+FFFE, U+FFFF, U+FDD0 to U+FDEF, the last two of every plane), none of
// which XML 1.0 allows or readers take; the other control characters that XML cannot carry (and
// carriage return, which a reader would turn into a line feed) become the workbook escape _xHHHH_
// that spreadsheet programs turn back into the character. Every byte written is XML 1.0 text.
void appendXmlText(std::string& out, std::string_view text);

// The most bytes one byte of text becomes in appendXmlText (a control character as _x001F_).
inline constexpr std::size_t kXmlTextGrowth = 7;

// Writes what appendXmlText appends to `out`, which has room for kXmlTextGrowth bytes per byte
// of `text`; returns the end of what it wrote.
char* writeXmlText(char* out, std::string_view text);

// Whether `text` is a finite number in the lexical form of xsd:double, the form a cell's
// value must have: an optional sign, digits with at most one point (at least one digit), and an
// optional exponent (E or e, an optional sign, digits). "INF", "NaN", white space, group
// separators and a decimal comma are not.
bool isXsdDouble(std::string_view text);

// The number of characters (code points) of UTF-8 text; each byte that is not part of a valid
// sequence counts as one (it is written as U+FFFD).
std::size_t characterCount(std::string_view text);
// `text` cut to at most `maxCharacters` characters as characterCount counts them; when it had
// more, the last one kept is "…" (U+2026), so that the cut shows. Never cuts a UTF-8 sequence.
std::string cutToCharacters(std::string_view text, std::size_t maxCharacters);

// Whether `text` is valid UTF-8 without NUL.
bool isValidUtf8(std::string_view text);

// Appends the column letters of the 0-based column `column` ("A", "Z", "AA", "XFD").
void appendColumnName(std::string& out, std::size_t column);

// Appends the cell reference of the 0-based row and column ("A1", "C12").
void appendCellReference(std::string& out, std::uint64_t row, std::size_t column);

}  // namespace orvane::xlsx
