/*
 * Turns a list of reports into rows of numbers for the map, one row per report. readMapFeatures
 * opens each report, settles which sensors to use, checks that the report has them, and has
 * reportFeatures build the results table and read its cells back through featureValue. The sensor
 * list is fixed by the settings or by the first report and then stays the same, so that a position
 * in a row means the same feature in each report. Failures in opening or computing a report become
 * a MapError that starts with its path.
 */
#include "MapFeatures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

#include "analysis/ResultsTable.h"
#include "table/DataTable.h"
#include "text/CountedWords.h"

namespace orvane {

double featureValue(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is always a point. The whole text must be
    // used up: "12 ms" stops early and gives NaN, as does a number too large for a double.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

std::optional<std::vector<double>> reportFeatures(const measurements_t& report,
                                                  const std::vector<std::int32_t>& sensors,
                                                  double threshold, std::int32_t stableCount,
                                                  std::vector<std::string>* names) {
    // Cutting changes the record, so it is done on a copy and the caller's report keeps all its
    // sensors.
    measurements_t cut = report;
    cut.apply_sensor_list(sensors);
    DataTable table("Report");
    fillResultsTable(cut, table, threshold, stableCount);
    // Column 0 holds the row names and each sensor adds one column; any other width would make the
    // cell indexes below wrong.
    if (table.rowCount() == 0 || table.columnCount() != sensors.size() + 1) return std::nullopt;
    std::vector<double> values;
    values.reserve(sensors.size() * table.rowCount());
    if (names) names->clear();
    for (std::size_t s = 0; s < sensors.size(); ++s) {
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            // Sensor by sensor, so the value of list position s and row r is at s * rowCount + r:
            // with 11 rows, position 1 and row 3 give 14. The names are added in the same step to
            // keep both lists aligned.
            values.push_back(featureValue(table.cell(r, s + 1)));
            if (names) {
                names->push_back("Sensor-" + std::to_string(sensors[s]) + " " +
                                 std::string(table.cell(r, 0)));
            }
        }
    }
    return values;
}

namespace {

std::string sensorCount(std::size_t n) { return text::countedWord(n, "sensor", "sensors"); }

}  // namespace

std::optional<FeatureSet> readMapFeatures(const std::vector<std::string>& paths,
                                          const std::vector<MapClass>& classes,
                                          const MapSettings& settings,
                                          const std::function<bool()>& fileDone,
                                          const MapReportOpener& open) {
    if (paths.empty()) throw MapError("No report to put on the map");
    // Leaves as std::invalid_argument, not as MapError: the caller passed lists that do not match,
    // and no report is at fault.
    if (classes.size() != paths.size()) throw std::invalid_argument("one class per report");
    if (settings.sensors && settings.sensors->empty()) {
        throw MapError("No sensor is selected: the map has no features");
    }
    FeatureSet set;
    std::optional<std::vector<std::int32_t>> sensors = settings.sensors;
    std::size_t firstSensors = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::unique_ptr<measurements_t> report;
        try {
            ReportLimits limits;
            limits.boundResults = true;  // every sensor's features are computed
            report = open ? open(path) : openReportWithin(path, limits);
        } catch (const std::bad_alloc&) {
            // std::bad_alloc is a std::exception too, so its handler has to stand first to be
            // reached.
            throw MapError(path + ": out of memory");
        } catch (const std::exception& e) {
            throw MapError(path + ": " + e.what());
        }
        if (report->tbl_rows.empty() || report->tbl_rows.front().readings.empty()) {
            throw MapError(path + ": the report has no data points");
        }
        const std::size_t count = report->tbl_rows.front().readings.size();
        // Without a list, the first report sets it to 0 up to count - 1, and later reports must
        // have the same count. With a list, reports may differ in size as long as each has the
        // listed sensors.
        if (!sensors) {
            sensors.emplace();
            for (std::size_t s = 0; s < count; ++s)
                sensors->push_back(static_cast<std::int32_t>(s));
            firstSensors = count;
        } else if (!settings.sensors && count != firstSensors) {
            throw MapError(path + ": the report has " + sensorCount(count) + ", the first one " +
                           sensorCount(firstSensors));
        }
        // The list is not empty here: an empty setting was refused at the start, and a report
        // without readings just above. Comparing the highest index is enough to find one past the
        // end: sensors 0 and 3 in a report of 3 fail on 3.
        const std::int32_t highest = *std::max_element(sensors->begin(), sensors->end());
        if (highest < 0 || static_cast<std::size_t>(highest) >= count) {
            throw MapError(path + ": the report has no sensor " + std::to_string(highest) +
                           " (it has " + sensorCount(count) + ", counted from 0)");
        }
        std::optional<std::vector<double>> features;
        try {
            // The names are taken from the first report only; the later rows follow the same
            // sensor list.
            features = reportFeatures(*report, *sensors, settings.threshold, settings.stableCount,
                                      i == 0 ? &set.names : nullptr);
        } catch (const std::exception& e) {
            throw MapError(path + ": " + e.what());
        }
        if (!features) throw MapError(path + ": the report has no data points");
        set.rows.push_back(std::move(*features));
        set.classes.push_back(classes[i]);
        // Asked after the last file as well, so false at that point still discards the finished
        // set.
        if (fileDone && !fileDone()) return std::nullopt;
    }
    return set;
}

}  // namespace orvane
