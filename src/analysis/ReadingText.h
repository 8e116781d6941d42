#pragma once

#include <string>

namespace orvane {

// Appends the same text as appendNumberText (table/NumberText.h), several times faster for the
// common case of a reading with at most 15 significant decimal digits in plain notation (such as
// the readings of a report file, 245.37 or 0.125). Other values take appendNumberText.
void appendReadingText(std::string& out, double value);

}  // namespace orvane
