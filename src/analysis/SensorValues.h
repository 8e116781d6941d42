#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/measurements.h"
#include "table/DataTable.h"

// The sensor-values table: "ID", one column per sensor, "Humidity"; one row per data point.
namespace orvane {

// "Sensor-{0}" with the index: the name of a sensor column and of a sensor-list entry.
std::string sensorColumnName(std::size_t index);

// Adds the columns "ID", "Sensor-0".."Sensor-(sensorCount-1)" and "Humidity" after any that the
// table has (callers start from a table without columns).
void addSensorValueColumns(DataTable& tbl, std::size_t sensorCount);

// Appends one row per data point of record, in order: the id in plain decimal, the readings as
// number text (point as decimal separator whatever the settings) and the humidity as a number,
// which the table writes in its regional format. With readings given, row r shows readings[r]
// (for example normalised values) in place of the record's own. The table must have the columns
// of addSensorValueColumns: readings go to the sensor columns (a data point with fewer readings
// leaves the rest empty, extra readings are not shown) and the humidity always to the last column.
// Throws std::invalid_argument, adding no row, when the table has fewer than two columns or
// readings does not hold one entry per data point.
void addSensorValueRows(DataTable& tbl, const measurements_t& record,
                        const std::vector<std::vector<double>>* readings = nullptr);

// The cells addSensorValueRows adds, row by row without a table: visit gets the cells of each
// data point in order ("ID", `sensorColumns` reading texts, the humidity in `format`), valid
// during the call. Lets a sheet be written straight from the record.
void forEachSensorValueRow(const measurements_t& record, std::size_t sensorColumns,
                           const RegionalFormat& format,
                           const std::function<void(const std::vector<std::string_view>&)>& visit,
                           const std::vector<std::vector<double>>* readings = nullptr);

// The same for the data points [first, last) only (last is clamped to the record's end); calls
// for different ranges of one record may run on several threads at once.
void forEachSensorValueRowIn(const measurements_t& record, std::size_t first, std::size_t last,
                             std::size_t sensorColumns, const RegionalFormat& format,
                             const std::function<void(const std::vector<std::string_view>&)>& visit,
                             const std::vector<std::vector<double>>* readings = nullptr);

// Appends the humidity's text as the sensor-values rows hold it: its number text in `format`.
void appendHumidityText(std::string& out, double humidity, const RegionalFormat& format);

}  // namespace orvane
