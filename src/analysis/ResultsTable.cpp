#include "ResultsTable.h"

#include <string>
#include <string_view>
#include <vector>

#include "CurveAnalysis.h"
#include "DiagnosticSensor.h"
#include "ReadingText.h"
#include "SensorValues.h"

namespace orvane {

namespace {

bool hasReadings(const measurements_t& report) {
    return !report.tbl_rows.empty() && !report.tbl_rows.front().readings.empty();
}

void setNumberCell(DataRow& row, std::size_t column, double value, std::string& text) {
    text.clear();
    appendReadingText(text, value);
    row.set(column, std::string_view(text));
}

// Appends one row named `name` whose cell s + 1 is feature(copy of series s).
template <class Feature>
void appendFeatureRow(const measurements_t& report, DataTable& tbl, const char* name,
                      Feature feature) {
    if (!hasReadings(report)) return;
    const std::vector<std::vector<double>> series = transpose_sensor_values(report.tbl_rows);
    DataRow row = tbl.newRow();
    row.set(0, name);
    std::string text;
    std::vector<double> copy;  // one buffer, refilled with each sensor's private copy
    for (std::size_t s = 0; s < series.size(); ++s) {
        copy.assign(series[s].begin(), series[s].end());
        const DiagnosticSensorScope sensor(s);
        setNumberCell(row, s + 1, feature(copy), text);
    }
    tbl.addRow(row);
}

// Appends two rows, the first's and the second's value of feature(copy, first, second), both
// starting at 0.0 for every sensor.
template <class Feature>
void appendFeatureRowPair(const measurements_t& report, DataTable& tbl, const char* firstName,
                          const char* secondName, Feature feature) {
    if (!hasReadings(report)) return;
    const std::vector<std::vector<double>> series = transpose_sensor_values(report.tbl_rows);
    DataRow first = tbl.newRow();
    DataRow second = tbl.newRow();
    first.set(0, firstName);
    second.set(0, secondName);
    std::string text;
    std::vector<double> copy;
    for (std::size_t s = 0; s < series.size(); ++s) {
        copy.assign(series[s].begin(), series[s].end());
        double a = 0.0;
        double b = 0.0;
        {
            const DiagnosticSensorScope sensor(s);
            feature(copy, a, b);
        }
        setNumberCell(first, s + 1, a, text);
        setNumberCell(second, s + 1, b, text);
    }
    tbl.addRow(first);
    tbl.addRow(second);
}

}  // namespace

void dataRowCalculateAmplitude(const measurements_t& report, DataTable& tbl) {
    appendFeatureRowPair(
        report, tbl, "Maximum amplitude", "Minimum amplitude",
        [](const std::vector<double>& v, double& maxAmplitude, double& minAmplitude) {
            calculateAmplitude(v, maxAmplitude, minAmplitude);
        });
}

void dataRowTrapezoidalArea(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Enclosed trapezoidal area",
                     [](const std::vector<double>& v) { return trapezoidalArea(v, 1.0); });
}

void dataRowTimeToStabilize(const measurements_t& report, DataTable& tbl, double threshold,
                            std::int32_t stableCount) {
    appendFeatureRow(report, tbl, "Time to stabilize", [&](const std::vector<double>& v) {
        return static_cast<double>(timeToStabilize(v, threshold, stableCount));
    });
}

void dataRowCalculateSDRatio(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Ratio of standard deviations", [](const std::vector<double>& v) {
        double maxAmplitude = 0.0;
        double minAmplitude = 0.0;
        calculateAmplitude(v, maxAmplitude, minAmplitude);
        return calculateSDRatio(v, (maxAmplitude + minAmplitude) / 2.0);
    });
}

void dataRowCalculateMaxMinGradient(const measurements_t& report, DataTable& tbl) {
    appendFeatureRowPair(report, tbl, "Maximum gradient", "Minimum gradient",
                         [](const std::vector<double>& v, double& max, double& min) {
                             calculateMaxMinGradient(v, max, min);
                         });
}

void dataRowComputeSmoothness(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(report, tbl, "Smoothness",
                     [ts](const std::vector<double>& v) { return computeSmoothness(v, ts); });
}

void dataRowCalculateCurveLength(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(report, tbl, "Curve length",
                     [ts](const std::vector<double>& v) { return calculateCurveLength(v, ts); });
}

void dataRowCalculateSkewness(const measurements_t& report, DataTable& tbl) {
    appendFeatureRow(report, tbl, "Skewness of curve",
                     [](std::vector<double>& v) { return calculateSkewness(v); });
}

void dataRowSurfaceAreaToVolumeRatio(const measurements_t& report, DataTable& tbl, double ts) {
    appendFeatureRow(
        report, tbl, "Surface area to volume ratio (about revolution)",
        [ts](const std::vector<double>& v) { return surfaceAreaToVolumeRatio(v, ts); });
}

void fillResultsTable(const measurements_t& report, DataTable& tbl, double threshold,
                      std::int32_t stableCount) {
    tbl.clearRows();
    tbl.clearColumns();
    tbl.addColumn("Name");
    const std::size_t sensors =
        report.tbl_rows.empty() ? 0 : report.tbl_rows.front().readings.size();
    for (std::size_t s = 0; s < sensors; ++s) tbl.addColumn(sensorColumnName(s));

    const double ts = timeStep(report);
    dataRowCalculateAmplitude(report, tbl);
    dataRowTrapezoidalArea(report, tbl);
    dataRowTimeToStabilize(report, tbl, threshold, stableCount);
    dataRowCalculateSDRatio(report, tbl);
    dataRowCalculateMaxMinGradient(report, tbl);
    dataRowComputeSmoothness(report, tbl, ts);
    dataRowCalculateCurveLength(report, tbl, ts);
    dataRowCalculateSkewness(report, tbl);
    dataRowSurfaceAreaToVolumeRatio(report, tbl, ts);
}

}  // namespace orvane
