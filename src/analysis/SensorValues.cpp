/*
 * Turns a report's data points into rows of cell texts, which go either to a visitor or into a
 * DataTable. addSensorValueRows checks the table and calls forEachSensorValueRow, which passes the
 * full range on to forEachSensorValueRowIn, where the texts are made. The sensor count handed down
 * leaves out the id and the humidity, so a row has two cells more than that count. Buffers are
 * local to a call, so ranges share nothing but the record, the format and the replacement readings
 * they read.
 */
#include "SensorValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "ReadingText.h"

namespace orvane {

std::string sensorColumnName(std::size_t index) {
    // A 64-bit index has at most 20 digits, so 24 characters are enough and the error code needs
    // no look.
    std::array<char, 24> digits{};
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
    std::string name = "Sensor-";
    name.append(digits.data(), end);
    return name;
}

void addSensorValueColumns(DataTable& tbl, std::size_t sensorCount) {
    tbl.addColumn("ID");
    for (std::size_t s = 0; s < sensorCount; ++s) tbl.addColumn(sensorColumnName(s));
    tbl.addColumn("Humidity");
}

void forEachSensorValueRow(const measurements_t& record, std::size_t sensorColumns,
                           const RegionalFormat& format,
                           const std::function<void(const std::vector<std::string_view>&)>& visit,
                           const std::vector<std::vector<double>>* readings) {
    forEachSensorValueRowIn(record, 0, record.tbl_rows.size(), sensorColumns, format, visit,
                            readings);
}

void appendHumidityText(std::string& out, double humidity, const RegionalFormat& format) {
    // NaN and the infinities have no digits to localize, so the format writes their whole text.
    if (std::isfinite(humidity)) {
        // The reading's fast text, then the format's separator and sign.
        const std::size_t from = out.size();
        appendReadingText(out, humidity);
        format.localizeNumberText(out, from);
    } else {
        format.appendNumber(out, humidity);
    }
}

void forEachSensorValueRowIn(const measurements_t& record, std::size_t first, std::size_t last,
                             std::size_t sensorColumns, const RegionalFormat& format,
                             const std::function<void(const std::vector<std::string_view>&)>& visit,
                             const std::vector<std::vector<double>>* readings) {
    // One text per cell serves every data point: after the first rows the strings have their
    // capacity, so making a row allocates nothing.
    std::vector<std::string> texts(sensorColumns + 2);
    std::vector<std::string_view> cells(sensorColumns + 2);
    std::array<char, 16> idDigits{};
    last = std::min(last, record.tbl_rows.size());
    for (std::size_t r = first; r < last; ++r) {
        const auto& point = record.tbl_rows[r];
        // Indexed by the position in the record, not in the range: replacement readings must cover
        // the record from its first data point even when first is above 0.
        const std::vector<double>& values = readings ? (*readings)[r] : point.readings;

        auto idEnd =
            std::to_chars(idDigits.data(), idDigits.data() + idDigits.size(), point.id).ptr;
        cells[0] =
            std::string_view(idDigits.data(), static_cast<std::size_t>(idEnd - idDigits.data()));
        const std::size_t shown = std::min(values.size(), sensorColumns);
        for (std::size_t s = 0; s < shown; ++s) {
            std::string& text = texts[s + 1];
            text.clear();
            appendReadingText(text, values[s]);
            // The view is taken after the append, which may move the string's storage.
            cells[s + 1] = text;
        }
        // cells is reused, so without this a short data point would show an earlier row's texts.
        // With 3 sensor columns and 2 readings, cells[3] is blanked.
        for (std::size_t s = shown; s < sensorColumns; ++s) cells[s + 1] = std::string_view();
        std::string& humidity = texts[sensorColumns + 1];
        humidity.clear();
        appendHumidityText(humidity, point.humidity, format);
        cells[sensorColumns + 1] = humidity;
        visit(cells);
    }
}

void addSensorValueRows(DataTable& tbl, const measurements_t& record,
                        const std::vector<std::vector<double>>* readings) {
    const std::size_t columns = tbl.columnCount();
    // Also keeps columns - 2 below from wrapping round to a huge unsigned count.
    if (columns < 2) {
        throw std::invalid_argument(
            "the sensor-values table needs the columns ID and Humidity, it has " +
            std::to_string(columns) + " columns");
    }
    if (readings && readings->size() != record.tbl_rows.size()) {
        throw std::invalid_argument("the replacement readings hold " +
                                    std::to_string(readings->size()) + " rows for " +
                                    std::to_string(record.tbl_rows.size()) + " data points");
    }
    DataRow row = tbl.newRow();
    forEachSensorValueRow(
        record, columns - 2, tbl.numberFormat(),
        [&](const std::vector<std::string_view>& cells) {
            // Blank cells are set too, so the reused row keeps nothing of the previous data point.
            for (std::size_t c = 0; c < cells.size(); ++c) row.set(c, cells[c]);
            tbl.addRow(row);
        },
        readings);
}

}  // namespace orvane
