#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "table/RegionalFormat.h"

namespace orvane::ui {

// A path chosen in a dialog as the file system wants it (for the report reader and the export).
std::string nativePath(const QString& path);

// Byte text of a report record (the system's code page) as display text.
QString displayText(std::string_view bytes);

// The default text of a number box, written with the user's decimal separator: "0.01" becomes
// "0,01" where the comma is the separator, so that the default always reads as the value meant.
QString defaultNumberText(std::string_view pointText, const RegionalFormat& regional);

}  // namespace orvane::ui
