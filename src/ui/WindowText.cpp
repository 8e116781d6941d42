/*
 * Converts between the window's QString and the byte strings used elsewhere: paths through the
 * file name encoding, report bytes through ansiToDisplay(), whose result is read as UTF-8.
 */
#include "WindowText.h"

#include <QFile>

#include "report/measurements.h"

namespace orvane::ui {

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString displayText(std::string_view bytes) {
    const std::string text = ansiToDisplay(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString defaultNumberText(std::string_view pointText, const RegionalFormat& regional) {
    return QString::fromStdString(regional.decimalText(pointText));
}

}  // namespace orvane::ui
