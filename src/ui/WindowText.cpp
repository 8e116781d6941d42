#include "WindowText.h"

#include <QFile>
#include <algorithm>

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

std::optional<std::string> normalizationMismatch(const NeuralNetwork& network,
                                                 const NNReport& sample) {
    const std::size_t ticked = sample.rows.empty() ? 0 : sample.rows.front().size();
    const std::size_t stored = std::min(network.norm_means.size(), network.norm_stddevs.size());
    if (ticked == stored) return std::nullopt;
    const auto sensors = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " sensor" : " sensors");
    };
    return "The network was trained with " + sensors(stored) + ", but " + sensors(ticked) +
           (ticked == 1 ? " is" : " are") +
           " ticked. Tick the sensors the network was trained with to normalise the readings.";
}

}  // namespace orvane::ui
