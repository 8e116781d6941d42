#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "nn/NNReport.h"
#include "nn/NeuralNetwork.h"
#include "table/RegionalFormat.h"

namespace orvane::ui {

// A path chosen in a dialog as the file system wants it (for the report reader and the export).
std::string nativePath(const QString& path);

// Byte text of a report record (the system's code page) as display text.
QString displayText(std::string_view bytes);

// The default text of a number box, written with the user's decimal separator: "0.01" becomes
// "0,01" where the comma is the separator, so that the default always reads as the value meant.
QString defaultNumberText(std::string_view pointText, const RegionalFormat& regional);

// Why the network cannot normalise `sample` (the ticked sensors against the sensors it was
// trained with), or nothing. Normalising pairs each column with the values of the sensor at the
// same position, so the counts must agree; the number of data points does not matter here.
std::optional<std::string> normalizationMismatch(const NeuralNetwork& network,
                                                 const NNReport& sample);

}  // namespace orvane::ui
