#pragma once

#include <QString>
#include <string>
#include <vector>

namespace orvane::ui {

// A sentence of the platform-free core (training evidence, training warnings and refusals, the
// warnings of a classification, the decimal separator note, why a report file could not be
// read, a line of it that cannot be read and what looked wrong in one that was read, a file that
// could not be saved, a weights file
// or model card that does not fit, ticks that differ from the network's sensors, the lines of a
// conversion run) in the window's language. The core words them in English for the command-line
// tool too; the window knows their shapes and words each known one anew from its variable parts. A
// text of several sentences, or of parts joined by "; ", is worded part by part. Anything not
// known, and everything while the window speaks English, is returned as it stands.
// A decimal number in a worded sentence ("83.3 %") is written with `decimalSeparator` when one
// is given (the window's regional one); the core's text is returned with its point unchanged.
QString coreText(const std::string& text, const QString& decimalSeparator = QString());

// The warnings of a classification, each worded by coreText, joined by "; " as the core's
// warningsText joins them.
QString coreWarningsText(const std::vector<std::string>& warnings,
                         const QString& decimalSeparator = QString());

}  // namespace orvane::ui
